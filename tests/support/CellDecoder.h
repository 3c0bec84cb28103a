// Reads the game's picture back as cells, from the colours its painters use.
#pragma once

#include <string>
#include <vector>

class BView;

// The cell (x, y) as the view's picture shows it, in the notation of GameBoard.h: '#' wall,
// ' ' floor, '@' player, '+' player on a goal, '$' box, '*' box on a goal, '.' goal; '?' for a
// picture that no painter makes. 0 <= x, y < 20; the view draws (B_WILL_DRAW).
char ShownCell(const BView& view, int x, int y);

// The top-left `width` x `height` cells of the picture, row by row, as BoardRows reads the board.
std::vector<std::string> ShownRows(const BView& view, int width, int height);

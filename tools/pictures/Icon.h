// The program's icon: a box on its goal with the player beside it, as the game paints them.
#pragma once

#include <QImage>
#include <string>

class VornView;

// The icon at the painters' own scale: the cells as the game shows them, in the middle of a
// transparent square.
QImage IconPixels(VornView& view);

// `pixels` drawn `size` pixels square: each of its pixels a sharp square, its edges smoothed
// only where the size is not a whole multiple.
QImage IconAtSize(const QImage& pixels, int size);

// `pixels` as an SVG image of one rectangle per run of equal pixels, which stays as sharp at
// any size as the game's cells are.
std::string IconSvg(const QImage& pixels);

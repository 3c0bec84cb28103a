// The level text and the move letters: how a level's digits draw its cells, and the step that
// each letter moves the player, read and written alike by the game, its tools and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kBoardSize = 20;
constexpr int kCellCount = kBoardSize * kBoardSize;

// One byte per board cell, and the value of the digit that draws it in a level text. A goal
// under a box or the player holds that box's or player's code; only the goal list `ends`
// remembers that the cell is a goal.
enum CellCode : std::uint8_t {
    CELL_BLANK = 0,  // floor, also every cell outside the walls
    CELL_CHUNK = 1,  // wall
    CELL_PLAYER = 2,
    CELL_BOX = 3,
    CELL_END = 4,  // a goal with nothing on it
};

// A board stores its cells column by column: (x, y) is element x * 20 + y, for 0 <= x, y < 20.
constexpr int CellIndex(int x, int y) {
    return x * kBoardSize + y;
}

// A level's text draws its 20 x 20 cells with one digit each, the cell's code: row y is the 20
// characters from position 27 * y, and seven tabs stand between two rows, so the text is 533
// characters long and the cell (x, y) is its character 27 * y + x.
constexpr int kLevelRowGap = 7;
constexpr int kLevelRowStride = kBoardSize + kLevelRowGap;
constexpr int kLevelTextLength = kBoardSize * kLevelRowStride - kLevelRowGap;

// The code of the cell (x, y) that `text` draws, for 0 <= x, y < 20. Nothing is checked: the
// character there must be a digit from 0 to 4, as in every text that LevelTextProblem accepts.
constexpr CellCode LevelTextCell(const char* text, int x, int y) {
    return static_cast<CellCode>(text[kLevelRowStride * y + x] - '0');
}

// The cells of a board, in CellIndex order.
using LevelCells = std::array<CellCode, kCellCount>;

// Every cell that `text` draws; the same precondition as LevelTextCell.
LevelCells LevelTextCells(const char* text);

// The text that draws `cells`, kLevelTextLength characters.
std::string LevelTextOf(const LevelCells& cells);

// What keeps `text` from being a level text with one player, as the end of a sentence about it
// ("has 2 players, not one"): its length, a character between rows that is not a tab, a cell
// that is not a digit from 0 to 4, or not exactly one "2". Empty when it is one.
std::string LevelTextProblem(std::string_view text);

// The four move letters and the step (dx, dy) of each, in the order up, down, left, right, so
// that the direction of index d ^ 1 is the opposite of that of index d.
struct MoveStep {
    char letter;
    int dx;
    int dy;
};
constexpr std::array<MoveStep, 4> kMoveSteps = {{
    {'u', 0, -1},
    {'d', 0, 1},
    {'l', -1, 0},
    {'r', 1, 0},
}};
static_assert(
    [] {
        for (std::size_t d = 0; d < kMoveSteps.size(); d++) {
            if (kMoveSteps[d ^ 1].dx != -kMoveSteps[d].dx ||
                kMoveSteps[d ^ 1].dy != -kMoveSteps[d].dy) {
                return false;
            }
        }
        return true;
    }(),
    "the direction of index d ^ 1 is the opposite of that of index d");

// The index in kMoveSteps of `letter`, or -1 when it is no move letter (upper case included).
constexpr int MoveIndexOf(char letter) {
    for (int d = 0; d < static_cast<int>(kMoveSteps.size()); d++) {
        if (kMoveSteps[d].letter == letter) return d;
    }
    return -1;
}

// The move letters in the order of kMoveSteps: the letter of each direction index.
constexpr std::array<char, kMoveSteps.size()> kMoveLetters = [] {
    std::array<char, kMoveSteps.size()> letters{};
    for (std::size_t d = 0; d < kMoveSteps.size(); d++) letters[d] = kMoveSteps[d].letter;
    return letters;
}();

// The step of each direction, in the order of kMoveSteps, on a grid numbered row by row with
// `rowLength` cells to a row (the cell (x, y) is y * rowLength + x), as the tools' own boards are.
constexpr std::array<int, kMoveSteps.size()> MoveStepsOnGrid(int rowLength) {
    std::array<int, kMoveSteps.size()> steps{};
    for (std::size_t d = 0; d < kMoveSteps.size(); d++) {
        steps[d] = kMoveSteps[d].dy * rowLength + kMoveSteps[d].dx;
    }
    return steps;
}

// Sets (dx, dy) to the step of `letter` and returns true; (0, 0) and false when it is no move
// letter.
bool StepOf(char letter, int& dx, int& dy);

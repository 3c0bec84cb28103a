// The built-in level table: 44 maps drawn in digits, with the number of goals on each.
#pragma once

#include "SupportDefs.h"

constexpr int kLevelCount = 44;
constexpr int kBoardSize = 20;

// A level's text draws its 20 x 20 cells with one digit each ("0" floor, "1" wall, "2" player,
// "3" box, "4" goal): row y is the 20 characters from position 27 * y, and seven tabs stand
// between two rows, so the text is 533 characters long and the cell (x, y) is its character
// 27 * y + x.
constexpr int kLevelRowStride = 27;
constexpr int kLevelTextLength = kBoardSize * kBoardSize + (kBoardSize - 1) * 7;

struct VornLevel {
    const char* text;  // kLevelTextLength characters and a terminating NUL
    uint8 goalCount;   // the number of "4" cells in the text, and of "3" cells
};

// Level n is entry n - 1, for 1 <= n <= kLevelCount.
extern const VornLevel kLevelTable[kLevelCount];

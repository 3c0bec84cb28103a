// The built-in level table: 44 maps drawn in digits, with the number of goals on each.
#pragma once

#include "SupportDefs.h"
#include "VornLevelText.h"

constexpr int kLevelCount = 44;

struct VornLevel {
    const char* text;  // kLevelTextLength characters and a terminating NUL
    uint8 goalCount;   // the number of "4" cells in the text, and of "3" cells
};

// Level n is entry n - 1, for 1 <= n <= kLevelCount.
extern const VornLevel kLevelTable[kLevelCount];

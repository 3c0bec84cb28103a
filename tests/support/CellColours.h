// The colours the cell painters must use, for the tests that check their pictures and read them
// back as cells.
#pragma once

#include "Geometry.h"

// A copy of the painters' colours on purpose: the tests' own oracle, so that a colour changed in
// the painters fails the tests instead of moving them along with it.

inline constexpr rgb_color kFloorWhite{255, 255, 255, 255};
inline constexpr rgb_color kGoalGrey{230, 230, 230, 255};
// A wall: its outer ring, then black within.
inline constexpr rgb_color kWallEdge{120, 120, 180, 255};
inline constexpr rgb_color kWallInside{0, 0, 0, 255};
// A box from its outer ring inward to its centre, off a goal and on one.
inline constexpr rgb_color kBox[] = {{0, 0, 0, 255},
                                     {40, 40, 40, 255},
                                     {80, 80, 80, 255},
                                     {120, 120, 120, 255},
                                     {160, 160, 160, 255}};
inline constexpr rgb_color kBoxOnGoal[] = {{200, 0, 0, 255},
                                           {200, 40, 40, 255},
                                           {200, 80, 80, 255},
                                           {200, 120, 120, 255},
                                           {200, 160, 160, 255}};
// The player's discs about the cell's pixel (9, 9), largest first: disc i has radius 7 - i.
inline constexpr rgb_color kPlayerDiscs[] = {{40, 30, 120, 255},
                                             {40, 30, 140, 255},
                                             {40, 30, 160, 255},
                                             {40, 30, 180, 255},
                                             {30, 30, 200, 255}};

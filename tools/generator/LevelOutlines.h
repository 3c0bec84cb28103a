// What each built-in level must be: its goal count and the rectangle its drawing fills exactly.
#pragma once

#include <array>

#include "VornLevels.h"

namespace gen {

struct LevelOutline {
    int goals;
    int width;   // columns of the drawn area
    int height;  // rows of the drawn area
    int left;    // the drawn area's top-left cell
    int top;
};

constexpr std::array<LevelOutline, kLevelCount> kLevelOutlines = {{
    {6, 19, 11, 0, 4},  {10, 14, 10, 3, 5}, {11, 17, 10, 1, 5}, {20, 19, 14, 0, 3},
    {12, 17, 13, 1, 4}, {10, 12, 11, 4, 4}, {11, 13, 12, 3, 4}, {18, 16, 16, 2, 2},
    {14, 17, 14, 1, 3}, {32, 19, 16, 0, 2}, {14, 19, 15, 0, 2}, {15, 17, 13, 1, 3},
    {16, 19, 13, 0, 3}, {18, 18, 16, 1, 2}, {6, 16, 14, 2, 3},  {11, 19, 13, 0, 3},
    {15, 19, 16, 0, 2}, {18, 19, 16, 0, 2}, {13, 15, 15, 2, 2}, {27, 19, 16, 0, 2},
    {18, 19, 14, 0, 3}, {22, 19, 16, 0, 2}, {19, 19, 16, 0, 2}, {13, 15, 12, 2, 4},
    {20, 19, 13, 0, 3}, {20, 17, 15, 1, 2}, {18, 19, 14, 0, 3}, {20, 18, 16, 1, 2},
    {15, 13, 15, 3, 2}, {15, 12, 15, 4, 2}, {14, 14, 15, 3, 2}, {17, 19, 16, 0, 2},
    {21, 19, 16, 0, 2}, {20, 19, 15, 0, 3}, {8, 11, 11, 4, 4},  {25, 19, 16, 0, 2},
    {16, 17, 16, 1, 2}, {15, 19, 15, 0, 2}, {24, 18, 13, 1, 3}, {9, 19, 11, 0, 4},
    {9, 19, 15, 0, 2},  {17, 16, 14, 2, 3}, {14, 14, 16, 3, 2}, {16, 18, 11, 1, 4},
}};

constexpr int TotalGoals() {
    int total = 0;
    for (const LevelOutline& outline : kLevelOutlines) total += outline.goals;
    return total;
}
static_assert(TotalGoals() == 702);

// The bounds every map keeps to.
constexpr int kMinWalls = 48, kMaxWalls = 131;
constexpr int kMinRegion = 49, kMaxRegion = 172;
// Openness (see Openness) of the whole table on average, and of any one map.
constexpr double kMaxAverageOpenness = 0.20, kMaxOpenness = 0.35;
// Lone pillars (walls standing alone in the floor) on average over the table, and in any map.
constexpr double kMaxAverageLonePillars = 1.5;
constexpr int kMaxLonePillars = 4;
// Levels 1 to kGentleLevels introduce the game: the greedy player may solve them, and must fail
// on every later one.
constexpr int kGentleLevels = 3;
// Box lines per box, at least, of every level's best known solution: most boxes turn a corner.
constexpr double kMinLinesPerBox = 2.0;

}  // namespace gen

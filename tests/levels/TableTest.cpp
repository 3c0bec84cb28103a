// Every built-in map: its layout, its goals and boxes, its closed walls and its drawn area.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VornLevels.h"

namespace {

// `columns` and `rows` are sizes, `left` and `top` the first cell covered. Level 1 has 11 rows
// from row 4, so it covers rows 4 to 14.
struct Area {
    int goals, columns, rows, left, top;
};

// Goal count and the smallest rectangle holding every cell but floor, for levels 1 to 44. A copy
// of the generator's outlines on purpose: an oracle of its own, so that a table drawn from
// changed outlines fails here instead of agreeing with itself.
constexpr Area kAreas[kLevelCount] = {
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
};

class LevelTableTest : public testing::TestWithParam<int> {};

TEST_P(LevelTableTest, MapKeepsTheFormatAndItsInvariants) {
    const int number = GetParam();
    const VornLevel& entry = kLevelTable[number - 1];
    const Area& area = kAreas[number - 1];
    // Has to stop the test on failure, since the loops below index the text by position without
    // checking its end.
    ASSERT_EQ(std::strlen(entry.text), static_cast<size_t>(kLevelTextLength));

    // The text is read here by its layout, apart from the game's reader on purpose, so that a
    // fault in that reader cannot hide a fault in the table.
    int players = 0, boxes = 0, goals = 0;
    // An offset into the text, tabs included, and not a board index; the walk below counts in the
    // same offsets.
    int start = -1;
    // The bounds start inside out, so the first cell that is not floor sets all four of them.
    int left = kBoardSize, right = -1, top = kBoardSize, bottom = -1;
    for (int y = 0; y < kBoardSize; y++) {
        // Characters 20 to 26 of a row are seven tabs that part it from the next. The last row has
        // no such gap, hence the condition on y.
        for (int gap = 20; gap < 27 && y < kBoardSize - 1; gap++) {
            EXPECT_EQ(entry.text[kLevelRowStride * y + gap], '\t') << "row " << y;
        }
        for (int x = 0; x < kBoardSize; x++) {
            const char ch = entry.text[kLevelRowStride * y + x];
            ASSERT_TRUE(ch >= '0' && ch <= '4') << "cell " << x << ", " << y;
            players += ch == '2';
            boxes += ch == '3';
            goals += ch == '4';
            if (ch == '2') start = kLevelRowStride * y + x;
            if (ch != '0') {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(boxes, entry.goalCount);
    EXPECT_EQ(goals, entry.goalCount);
    EXPECT_EQ(entry.goalCount, area.goals);
    // Both ends belong to the area, so level 1 with its leftmost cell at 0 and its rightmost at 18
    // has 19 columns.
    EXPECT_EQ(right - left + 1, area.columns);
    EXPECT_EQ(bottom - top + 1, area.rows);
    EXPECT_EQ(left, area.left);
    EXPECT_EQ(top, area.top);
    // The same check as above, now fatal. The earlier one lets the other counts be reported too,
    // but without a player `start` is still -1 and the walk would index before the vector.
    ASSERT_EQ(players, 1);

    // The walls close the player's region: no walk reaches the board's edge, and every box
    // and goal lies inside.
    std::vector<bool> reached(kLevelTextLength, false);
    // A stack of cells still to visit. Cells are marked when pushed and not when popped, so none
    // enters twice and no box or goal is counted twice.
    std::vector<int> pending = {start};
    reached[start] = true;
    int inside = 0;
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        const int x = at % kLevelRowStride, y = at / kLevelRowStride;
        // Checked before stepping to the neighbours, which keeps those on the board: a step from
        // column 0 or from the top row would land in a tab gap or before the text.
        ASSERT_TRUE(x > 0 && x < kBoardSize - 1 && y > 0 && y < kBoardSize - 1)
            << "the region reaches the edge at " << x << ", " << y;
        inside += entry.text[at] == '3' || entry.text[at] == '4';
        for (int step : {-1, 1, -kLevelRowStride, kLevelRowStride}) {
            const int next = at + step;
            // Walls alone stop the walk. Boxes are passed through, so the region is all the player
            // could ever reach once boxes are pushed away.
            if (!reached[next] && entry.text[next] != '1') {
                reached[next] = true;
                pending.push_back(next);
            }
        }
    }
    // As no cell is counted twice, equal numbers mean that no box or goal lies outside the walls.
    EXPECT_EQ(inside, boxes + goals);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTableTest, testing::Range(1, kLevelCount + 1));

TEST(LevelTableTotalsTest, TheTableHoldsSevenHundredAndTwoBoxes) {
    int total = 0;
    // Summed from the table itself, apart from the expected areas above, so a goal count altered
    // in both places still shows here.
    for (const VornLevel& entry : kLevelTable) total += entry.goalCount;
    EXPECT_EQ(total, 702);
}

}  // namespace

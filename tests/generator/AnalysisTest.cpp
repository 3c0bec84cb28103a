// Level figures: openness, goal blocks, lone pillars and islands, unused floor, likeness of maps,
// the rank correlation that says whether difficulty rises, and the rules every level is held to.
#include <gtest/gtest.h>

#include <cmath>

#include "Analysis.h"
#include "AsciiLevel.h"

namespace gen {
namespace {

using testing::AsciiLevel;

TEST(OpennessTest, CountsNonGoalCellsWithTheirEightNeighboursInTheRegion) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        double openness;
    };
    const Case cases[] = {
        // 14 cells that are not goals; the middle row's three have all neighbours.
        {"hall", {"#######", "#@    #", "#     #", "#   . #", "#######"}, 3.0 / 14},
        {"pillar", {"#######", "#@    #", "#  #  #", "#   . #", "#######"}, 0.0},
        {"corridor", {"#######", "#@   .#", "#######"}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Level level = AsciiLevel(c.rows);
        EXPECT_DOUBLE_EQ(Openness(PlayerRegion(level), level.goal), c.openness);
    }
}

TEST(GoalBlocksTest, JoinsGoalsSideToSideOnly) {
    EXPECT_EQ(GoalBlocks(AsciiLevel({"..", " ."}).goal), 1);
    EXPECT_EQ(GoalBlocks(AsciiLevel({". ", " ."}).goal), 2);
    EXPECT_EQ(GoalBlocks(AsciiLevel({". . .", "  . ."}).goal), 3);
}

TEST(WallPiecesTest, CountsLonePillarsAndIslandsApartFromWallsGrownFromTheOutline) {
    // A pillar, a bent island of three, a spur from the right wall and one from the bottom wall.
    const Level level = AsciiLevel({
        "##########",
        "#@       #",
        "# #  ##  #",
        "#    #  ##",
        "#  #     #",
        "##########",
    });
    EXPECT_EQ(LonePillars(level.wall), 1);
    EXPECT_EQ(Islands(level.wall), (std::vector<int>{3, 1}));
}

TEST(UnusedFloorTest, CountsTheRegionThatNeitherThePlayerNorABoxEnters) {
    // The box goes two cells right; the cell past the goal and the room below stay unused.
    const Level level = AsciiLevel({
        "########",
        "#@ $ . #",
        "#  #####",
        "#  #",
        "####",
    });
    EXPECT_DOUBLE_EQ(UnusedFloor(level, "rrr"), 5.0 / 10);
}

// The map turned a quarter to the right.
std::vector<std::string> Turned(const std::vector<std::string>& rows) {
    std::vector<std::string> turned(rows[0].size(), std::string(rows.size(), ' '));
    for (std::size_t y = 0; y < rows.size(); y++) {
        for (std::size_t x = 0; x < rows[y].size(); x++)
            turned[x][rows.size() - 1 - y] = rows[y][x];
    }
    return turned;
}

TEST(LikenessTest, SeesThroughTurnsAndMirrors) {
    const std::vector<std::string> rows = {
        "######", "#.   ###", "#..# @ #", "#      #", "########",
    };
    std::vector<std::string> mirrored;
    for (std::string row : rows) {
        row.resize(8, ' ');
        mirrored.emplace_back(row.rbegin(), row.rend());
    }
    std::vector<std::string> padded = rows;
    padded[0].resize(8, ' ');
    std::vector<std::string> other = padded;
    other[2][3] = ' ';
    other[3][5] = '#';

    const Level map = AsciiLevel(rows);
    EXPECT_DOUBLE_EQ(Likeness(map, AsciiLevel(mirrored)), 1.0);
    EXPECT_DOUBLE_EQ(Likeness(map, AsciiLevel(Turned(padded))), 1.0);
    EXPECT_DOUBLE_EQ(Likeness(AsciiLevel(Turned(Turned(padded))), map), 1.0);
    const double likeness = Likeness(map, AsciiLevel(other));
    EXPECT_GT(likeness, 0.8);
    EXPECT_LT(likeness, 1.0);
}

TEST(RankCorrelationTest, RanksTiesTogetherAndIgnoresScale) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double correlation;
    };
    const Case cases[] = {
        {"rising", {1, 2, 30, 400}, 1.0},
        {"falling", {4, 3, 2, 1}, -1.0},
        {"one pair swapped", {1, 3, 2, 4}, 0.8},
        // Ranks 1.5, 1.5, 3, 4 against 1, 2, 3, 4.
        {"a tie", {2, 2, 3, 4}, 4.5 / std::sqrt(5.0 * 4.5)},
        {"all equal", {5, 5, 5}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RankCorrelation(c.values), c.correlation, 1e-12);
    }
}

TEST(CheckLevelTest, NamesTheFirstRuleBroken) {
    // One box and goal drawn over 8 x 4 cells from (1, 1): too small for the wall bounds, which
    // are checked last.
    const LevelOutline outline = {1, 8, 4, 1, 1};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* problem;
    };
    const Case cases[] = {
        {"only the wall bounds", {"########", "#@ $ . #", "#      #", "########"}, "20 walls"},
        {"a second box",
         {"########", "#@ $$. #", "#      #", "########"},
         "2 boxes and 1 goals, not 1"},
        {"a gap in the wall",
         {"########", "#@ $ . #", "#      #", "### ####"},
         "the player's region reaches the board's edge"},
        {"a wall past the area",
         {"########  #", "#@ $ . #", "#      #", "########"},
         "drawn area 11 x 4 from (1, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckLevel(AsciiLevel(c.rows), outline), c.problem);
    }
}

}  // namespace
}  // namespace gen

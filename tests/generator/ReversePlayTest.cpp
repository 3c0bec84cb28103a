// Reverse play: whatever journeys the boxes make, the moves it returns solve the start it
// returns, exactly on the last move.
#include <gtest/gtest.h>

#include "Analysis.h"
#include "AsciiLevel.h"
#include "ReversePlay.h"

namespace gen {
namespace {

using testing::AsciiLevel;

TEST(ReversePlayTest, ItsMovesSolveTheStartItReaches) {
    // A 2 x 3 goal block in a small warehouse with partitions and an alcove.
    const Level map = AsciiLevel({
        "###########",
        "#         #",
        "#  ..  #  #",
        "#  ..     #",
        "#  ..  ## #",
        "#      #  #",
        "##  #     #",
        "###########",
    });
    ScatterPlan plan;
    plan.rounds = 10;
    plan.depthWeight = 2;
    plan.turnWeight = 4;
    plan.farWeight = 1;
    plan.blockWeight = 6;
    plan.maxJourney = 12;
    int scattered = 0;
    for (std::uint64_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const std::optional<Scattered> result = ScatterBoxes(map, plan, random);
        if (!result) continue;
        scattered++;
        const Level& start = result->start;
        EXPECT_EQ(start.wall, map.wall);
        EXPECT_EQ(start.goal, map.goal);
        EXPECT_EQ(start.box.count(), map.goal.count());
        EXPECT_TRUE((start.box & start.goal).none()) << "a box starts on a goal";
        EXPECT_FALSE(start.goal[start.player] || start.box[start.player] ||
                     start.wall[start.player]);
        EXPECT_TRUE(solver::IsValidSolution(BoardOf(start), result->solution));
    }
    EXPECT_GE(scattered, 20) << "reverse play got stuck on most seeds";
}

}  // namespace
}  // namespace gen

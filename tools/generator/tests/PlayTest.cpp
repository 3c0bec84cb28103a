// The generator's rules of play: replaying solutions, counting box lines, the greedy player.
#include <gtest/gtest.h>

#include "AsciiLevel.h"
#include "Play.h"

namespace gen {
namespace {

using testing::AsciiLevel;

TEST(ReplayTest, JudgesMovesByTheRulesOfPlay) {
    const Level level = AsciiLevel({
        "#######",
        "#@$ . #",
        "#     #",
        "#######",
    });
    struct Case {
        const char* moves;
        const char* error;  // empty for a solution
    };
    const Case cases[] = {
        {"rr", ""},
        {"drruluullr", "blocked move at move 6"},
        {"rrr", "every goal filled early at move 2"},
        {"r", "moves end with goals unfilled"},
        {"rx", "not a move letter at move 2"},
        {"u", "blocked move at move 1"},
        {"", "moves end with goals unfilled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(Replay(level, c.moves).error, c.error);
    }
}

TEST(ReplayTest, CountsMovesPushesBoxLinesAndReturns) {
    // The upper box goes right twice, the player stepping away between the pushes (one line);
    // the lower box goes right (a second); the upper box, taken up again (a return), goes down
    // twice (a third).
    const Level level = AsciiLevel({
        "#######",
        "#     #",
        "#@$   #",
        "#     #",
        "#   . #",
        "# $.  #",
        "#######",
    });
    const ReplayResult result = Replay(level, "rdurlldddruuuurrdd");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.moves, 18);
    EXPECT_EQ(result.pushes, 5);
    EXPECT_EQ(result.boxLines, 3);
    EXPECT_EQ(result.returns, 1);
}

TEST(GreedyTest, SolvesOnlyWhereTheNearestGoalFirstWorks) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool solves;
    };
    const Case cases[] = {
        {"each box has its own goal",
         {
             "#######",
             "#@$ . #",
             "# $ . #",
             "#     #",
             "#######",
         },
         true},
        // The first box to arrive fills the corridor's near goal and shuts the far one off,
        // though pushing it to the far goal first would solve the level.
        {"the near goal of a dead end first",
         {
             "#########",
             "#     ..#",
             "# $$  ###",
             "#@    ###",
             "#########",
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Level level = AsciiLevel(c.rows);
        for (int variant = 0; variant < kGreedyVariants; variant++) {
            EXPECT_EQ(GreedySolves(level, variant), c.solves) << "variant " << variant;
        }
    }
}

}  // namespace
}  // namespace gen

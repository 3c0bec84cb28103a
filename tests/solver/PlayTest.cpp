// The rules of play: how a sequence of moves replays, and which of several solutions of a board
// is kept as its best known one.
#include <gtest/gtest.h>

#include "BestKnown.h"
#include "TinyBoard.h"

namespace {

using Outcome = solver::Replay::Outcome;

TEST(Replay, JudgesMovesByTheRulesOfPlay) {
    const solver::Board board = TinyBoard({
        "#######",
        "#@$ . #",
        "#     #",
        "#######",
    });
    const std::pair<const char*, Outcome> cases[] = {
        {"rr", Outcome::Solved},       {"RR", Outcome::Solved},
        {"dru", Outcome::Blocked},  // the box pushed into the wall
        {"rrr", Outcome::SolvedEarly}, {"r", Outcome::Unsolved},
        {"", Outcome::Unsolved},       {"rx", Outcome::BadLetter},
        {"u", Outcome::Blocked},
    };
    for (const auto& [moves, outcome] : cases) {
        SCOPED_TRACE(moves);
        EXPECT_EQ(solver::ReplayMoves(board, moves).outcome, outcome);
    }
}

TEST(BestKnown, KeepsTheFewestPushesThenTheFewestMoves) {
    const solver::Board board = TinyBoard({
        "#######",
        "#     #",
        "#@$ . #",
        "#     #",
        "#     #",
        "#######",
    });
    solver::BestKnown best(board);
    EXPECT_FALSE(best.Offer("too short", "r"));
    EXPECT_FALSE(best.Known());

    // Down, along and up again: four pushes.
    ASSERT_TRUE(best.Offer("detour", "urdldrrdru"));
    EXPECT_STREQ(best.Source(), "detour");
    EXPECT_EQ(best.Stats().pushes, 4);

    // Two pushes after a step up and back, which the same pushes with the shortest walks drop.
    ASSERT_TRUE(best.Offer("roundabout", "udrr"));
    EXPECT_STREQ(best.Source(), "walks");
    EXPECT_EQ(best.Moves(), "rr");

    // No stronger than what is known: the first found stays.
    ASSERT_TRUE(best.Offer("straight", "rr"));
    EXPECT_STREQ(best.Source(), "walks");
}

}  // namespace

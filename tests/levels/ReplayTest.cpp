// Every shipped solution, replayed through the game's own moves, completes its level exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "GameBoard.h"

namespace {

// Whether the board holds the start of `number`, exactly as its text draws it.
bool ShowsStartOf(const VornView& view, int number) {
    const LevelCells start = LevelTextCells(kLevelTable[number - 1].text);
    return std::equal(start.begin(), start.end(), view.board);
}

// Plays `moves` on level `number` from its start; empty when the last move, and only the last,
// completes the level and the game then stands where it must.
std::string ReplayFailure(VornView& view, const AlertRecorder& alerts, int number,
                          const std::string& moves) {
    view.StartGame();
    view.level = static_cast<uint8>(number);
    view.GetLevelData();
    if (moves.empty()) return "no moves";
    for (size_t i = 0; i < moves.size(); i++) {
        if (view.level != number || !view.inGame) {
            return "completed before move " + std::to_string(i + 1) + " of " +
                   std::to_string(moves.size());
        }
        if (MoveIndexOf(moves[i]) < 0) return "not a move letter";
        view.DoMove(moves[i]);
    }
    if (view.levelsCompleted[number - 1] != number) return "not completed";
    if (number < kLevelCount) {
        if (view.level != number + 1 || !view.inGame) return "did not move on to the next level";
        if (!ShowsStartOf(view, number + 1) || view.moves != 0)
            return "next level not at its start";
    } else {
        if (alerts.shown.size() != 1 || alerts.shown[0].title != "Congratulations") {
            return "no congratulations";
        }
        if (view.inGame || view.level != kLevelCount) return "not back at the title state";
    }
    return "";
}

class ReplayTest : public GameTest, public testing::WithParamInterface<int> {};

TEST_P(ReplayTest, ShippedSolutionCompletesItsLevelOnItsLastMove) {
    const int number = GetParam();
    const std::vector<std::string> solutions = ShippedSolutions();
    ASSERT_EQ(solutions.size(), static_cast<size_t>(kLevelCount)) << "one line per level";
    EXPECT_EQ(ReplayFailure(view, alerts, number, solutions[number - 1]), "");
    if (number == kLevelCount) {
        // The 43 entries before the last must fill 86 characters, which is one digit and a space
        // for each level not completed in this run.
        EXPECT_EQ(folder.Read("Level.data").substr(2 * (kLevelCount - 1)), "44 ");
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ReplayTest, testing::Range(1, kLevelCount + 1));

// Guards the replay check itself: if ReplayFailure accepted anything, the test above would prove
// nothing.
TEST_F(GameTest, AnAlteredSolutionFailsTheReplay) {
    const std::string shipped = ShippedSolutions().at(0);
    ASSERT_FALSE(shipped.empty());
    // The added move repeats a valid letter, so that row can fail only because the level was
    // completed too early, not because of the letter.
    const std::vector<std::pair<const char*, std::string>> altered = {
        {"last move dropped", shipped.substr(0, shipped.size() - 1)},
        {"a move added after the end", shipped + shipped.back()},
        {"a letter that is no move", shipped.substr(0, shipped.size() - 1) + "x"},
        {"empty", ""},
    };
    for (const auto& [name, moves] : altered) {
        EXPECT_NE(ReplayFailure(view, alerts, 1, moves), "") << name;
    }
}

}  // namespace

// Random play on every level through the game's window, the rules and the picture checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "GameBoard.h"
#include "Invariants.h"
#include "KitTesting.h"
#include "VornWindow.h"

namespace {

// Steps of each random walk. KESTROLAN_RANDOM_STEPS sets fewer under the sanitizers, which
// multiply the cost of every step and look for faults of memory that a short walk meets as well.
int StepsPerWalk() {
    const char* steps = std::getenv("KESTROLAN_RANDOM_STEPS");
    return steps ? std::atoi(steps) : 2000;
}
// Reading the picture back costs more than the rules; a prime keeps it off any rhythm of play.
constexpr int kPictureEvery = 23;

// After every step the rules of play hold, and now and then the picture is read back and must
// show the board.
class PlayTest : public testing::Test {
protected:
    PlayTest() : window(new VornWindow()), view(*window->gameView) { ProcessKitEvents(); }

    // Plays `letter` and names the first thing that then fails, with the letters that led there.
    std::string Play(char letter) {
        played += letter;
        PlayLetter(*window, letter);
        std::string fault = BrokenInvariant(view);
        if (fault.empty() && view.inGame && played.size() % kPictureEvery == 0) {
            fault = PictureMismatch(view);
        }
        if (fault.empty()) return "";
        const size_t shown = std::min<size_t>(played.size(), 60);
        return fault + ", after " + std::to_string(played.size()) + " letters ending in \"" +
               played.substr(played.size() - shown) + "\" on level " + std::to_string(view.level);
    }

    ProgramFolder folder;
    AlertRecorder alerts;
    VornWindow* window;  // the kit's from construction on
    VornView& view;
    std::string played;
};

// Mostly moves; now and then a Temporary game save or load, a restart by key or by menu, a byte
// that is no letter of play, or one level step away from `home`, which the walk then heads back
// to.
char NextLetter(std::mt19937& random, const VornView& view, int home) {
    const uint32_t roll = random() % 1000;
    if (view.level != home && roll < 20) return view.level < home ? '>' : '<';
    if (roll < 880) return "udlr"[random() % 4];
    if (roll < 920) return 'S';
    if (roll < 960) return 'L';
    if (roll < 970) return 'E';
    if (roll < 980) return 'R';
    if (roll < 990) return random() % 2 ? '>' : '<';
    return static_cast<char>(random() % 256);
}

// Play on one level, reached from a new game by paging up.
class LevelPlayTest : public PlayTest, public testing::WithParamInterface<int> {
protected:
    void StartOnHome() {
        ASSERT_EQ(Play('N'), "");
        for (int level = 1; level < home; level++) ASSERT_EQ(Play('>'), "");
        ASSERT_EQ(view.level, home);
    }

    const int home = GetParam();
};

TEST_P(LevelPlayTest, ARandomWalkKeepsTheRulesAndThePicture) {
    ASSERT_NO_FATAL_FAILURE(StartOnHome());
    std::mt19937 random(static_cast<uint32_t>(home));
    for (int step = 0, steps = StepsPerWalk(); step < steps; step++) {
        ASSERT_EQ(Play(NextLetter(random, view, home)), "");
    }
    if (view.inGame) {
        EXPECT_EQ(PictureMismatch(view), "");
    }
}

// The level's shipped solution with detours: now and then a Temporary game save, a few random
// moves, and a Temporary game load, which must bring the position back exactly. A detour that
// happens to complete the level leaves the rest of the solution unplayed. Completing the last
// level ends the game in the congratulations.
TEST_P(LevelPlayTest, TheSolutionWithDetoursCompletesTheLevel) {
    constexpr size_t kDetourEvery = 15;
    const std::vector<std::string> solutions = ShippedSolutions();
    ASSERT_EQ(solutions.size(), static_cast<size_t>(kLevelCount));
    ASSERT_NO_FATAL_FAILURE(StartOnHome());
    std::mt19937 random(static_cast<uint32_t>(kLevelCount + home));
    const std::string& solution = solutions[home - 1];
    for (size_t i = 0; i < solution.size() && view.inGame && view.level == home; i++) {
        if (i % kDetourEvery == kDetourEvery / 2) {
            CellCode before[kCellCount];
            std::memcpy(before, view.board, sizeof before);
            ASSERT_EQ(Play('S'), "");
            for (uint32_t step = random() % 8; step-- > 0 && view.level == home;) {
                ASSERT_EQ(Play("udlr"[random() % 4]), "");
            }
            if (view.level != home || !view.inGame) break;
            ASSERT_EQ(Play('L'), "");
            ASSERT_EQ(std::memcmp(before, view.board, sizeof before), 0)
                << "the Temporary game load did not bring the position back at move " << i;
        }
        ASSERT_EQ(Play(solution[i]), "");
    }

    EXPECT_EQ(view.levelsCompleted[home - 1], home);
    if (home < kLevelCount) {
        EXPECT_TRUE(view.inGame);
        EXPECT_EQ(view.level, home + 1);
        EXPECT_TRUE(alerts.shown.empty());
        return;
    }
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Congratulations");
    EXPECT_FALSE(view.inGame);
    EXPECT_EQ(view.level, kLevelCount);
    std::string record;
    for (int level = 1; level < kLevelCount; level++) record += "0 ";
    EXPECT_EQ(folder.Read("Level.data"), record + std::to_string(kLevelCount) + " ");
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPlayTest, testing::Range(1, kLevelCount + 1));

}  // namespace

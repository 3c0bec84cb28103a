// Loading levels and changing them: new game, restart, next and previous, completion, the end.
#include <gtest/gtest.h>

#include <cstring>

#include "GameBoard.h"

namespace {

// Copies exactly kLevelTextLength characters and does not look for a terminator, so the loading
// test checks the '\0' after them separately.
std::string Text(const VornView& view) {
    return std::string(view.levelText, kLevelTextLength);
}

// Level 1 is already chosen here, but the shown values are still 0.
TEST_F(GameTest, ConstructionLeavesTheTitleStateAtLevelOne) {
    EXPECT_FALSE(view.inGame);
    EXPECT_EQ(view.level, 1);
    EXPECT_EQ(view.shownLevel, 0);
    EXPECT_EQ(view.shownBoxesNeeded, 0);
    EXPECT_EQ(view.shownMoves, 0);
}

TEST_F(GameTest, LoadingALevelSetsItsStartAndCounters) {
    for (int number : {1, 10, 44}) {
        SCOPED_TRACE(number);
        view.level = static_cast<uint8>(number);
        // Any value but 0 would do: it makes the reset by GetLevelData visible.
        view.moves = 17;
        view.GetLevelData();
        // The table counts from 0 and levels from 1, so level 10 is entry 9 and level 44 is entry
        // 43.
        const VornLevel& entry = kLevelTable[number - 1];
        EXPECT_EQ(Text(view), entry.text);
        EXPECT_EQ(view.levelText[kLevelTextLength], '\0');
        EXPECT_EQ(view.endCount, entry.goalCount);
        EXPECT_EQ(view.boxesNeeded, entry.goalCount);
        EXPECT_EQ(view.moves, 0u);
        // Loading also fills the kept position, so it equals the level's start before any
        // SaveState.
        EXPECT_EQ(std::memcmp(view.board, view.savedBoard, sizeof view.board), 0);
        // The level text runs row by row, each row kLevelRowStride characters on from the one
        // before, and '2' marks where the player starts.
        EXPECT_EQ(entry.text[kLevelRowStride * view.playerY + view.playerX], '2');
        for (int x = 0; x < kBoardSize; x++) {
            for (int y = 0; y < kBoardSize; y++) {
                const char ch = entry.text[kLevelRowStride * y + x];
                EXPECT_EQ(view.board[CellIndex(x, y)], ch - '0');
                // OnBox must hold for a '4' and for no other character, so in these levels neither
                // the player nor a box starts on a goal.
                EXPECT_EQ(view.OnBox(x, y), ch == '4') << x << ", " << y;
            }
        }
    }
}

// Pairs compare their first member first, so a goal at (2, 9) comes before one at (3, 1). The
// strict comparison also rules out the same goal listed twice.
TEST_F(GameTest, TheGoalListRunsByColumnThenRow) {
    view.GetLevelData();
    for (int i = 1; i < view.endCount; i++) {
        const auto before = std::make_pair(view.ends[i - 1][0], view.ends[i - 1][1]);
        const auto after = std::make_pair(view.ends[i][0], view.ends[i][1]);
        EXPECT_LT(before, after);
    }
}

// Despite its name, OnBox tells whether the cell is a goal. In the drawing '+' is the player on a
// goal, '*' a box on a goal and '.' a bare goal.
TEST_F(GameTest, GoalTestHoldsWhateverStandsOnTheGoal) {
    PlaceBoard(view, {"#######", "#+*. $#", "#######"});
    EXPECT_TRUE(view.OnBox(1, 1));   // player
    EXPECT_TRUE(view.OnBox(2, 1));   // box
    EXPECT_TRUE(view.OnBox(3, 1));   // nothing
    EXPECT_FALSE(view.OnBox(4, 1));  // floor
    EXPECT_FALSE(view.OnBox(5, 1));  // box on floor
    EXPECT_FALSE(view.OnBox(0, 1));  // wall
}

TEST_F(GameTest, ALevelOutOfRangeKeepsTheLevelLoadedLast) {
    view.level = 3;
    view.GetLevelData();
    const std::string loaded = Text(view);
    // The nearest numbers outside 1 to 44, one on each side. The text and goals of level 3, entry
    // 2 of the table, must survive both.
    for (int number : {0, 45}) {
        view.level = static_cast<uint8>(number);
        view.GetLevelData();
        EXPECT_EQ(Text(view), loaded);
        EXPECT_EQ(view.endCount, kLevelTable[2].goalCount);
    }
}

TEST_F(GameTest, StartGameBeginsAtLevelOneAndKeepsTheLevelsCompleted) {
    // A completed level's entry holds its own number at index level - 1, so level 5 stands at
    // index 4.
    view.levelsCompleted[4] = 5;
    view.level = 7;
    view.StartGame();
    EXPECT_TRUE(view.inGame);
    EXPECT_EQ(view.level, 1);
    EXPECT_EQ(view.levelsCompleted[4], 5);
    EXPECT_EQ(view.shownLevel, 1) << "the board and status line are painted";
}

TEST_F(GameTest, RestartBringsBackTheStartAndDiscardsTheTemporaryGameSave) {
    view.StartGame();
    const std::vector<std::string> start = BoardRows(view, kBoardSize, kBoardSize);
    for (char direction : std::string("udlrudlr")) view.DoMove(direction);
    // Keeps the position after the moves, so that the last check shows RestartLevel putting the
    // start back into savedBoard as well.
    view.SaveState();
    view.RestartLevel();
    EXPECT_EQ(BoardRows(view, kBoardSize, kBoardSize), start);
    EXPECT_EQ(view.moves, 0u);
    EXPECT_EQ(view.boxesNeeded, view.endCount);
    EXPECT_EQ(std::memcmp(view.board, view.savedBoard, sizeof view.board), 0);
}

// One step from levelBefore. `loads` says whether the step loads a level, which the test sees in
// the move counter: a load sets it to 0, otherwise the 5 put there stays.
struct StepCase {
    const char* name;
    bool inGame;
    int levelBefore;
    bool next;
    int levelAfter;
    bool loads;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const StepCase& row, std::ostream* out) {
    *out << row.name;
}

class LevelStepTest : public GameTest, public testing::WithParamInterface<StepCase> {};

TEST_P(LevelStepTest, StepsOnlyWithinTheGame) {
    const StepCase& row = GetParam();
    view.level = static_cast<uint8>(row.levelBefore);
    view.GetLevelData();
    view.inGame = row.inGame;
    // Set after GetLevelData, which would clear it.
    view.moves = 5;
    if (row.next) {
        view.NextLevel();
    } else {
        view.PreviousLevel();
    }
    EXPECT_EQ(view.level, row.levelAfter);
    EXPECT_EQ(view.moves, row.loads ? 0u : 5u);
    EXPECT_EQ(Text(view), kLevelTable[row.levelAfter - 1].text);
    for (uint8 entry : view.levelsCompleted) EXPECT_EQ(entry, 0) << "stepping records nothing";
}

INSTANTIATE_TEST_SUITE_P(Steps, LevelStepTest,
                         testing::Values(StepCase{"NextFromOne", true, 1, true, 2, true},
                                         StepCase{"NextFrom43", true, 43, true, 44, true},
                                         StepCase{"NextAt44", true, 44, true, 44, false},
                                         StepCase{"PreviousFrom44", true, 44, false, 43, true},
                                         StepCase{"PreviousFromTwo", true, 2, false, 1, true},
                                         StepCase{"PreviousAtOne", true, 1, false, 1, false},
                                         StepCase{"NextAtTitle", false, 5, true, 5, false},
                                         StepCase{"PreviousAtTitle", false, 5, false, 5, false}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return info.param.name;
                         });

TEST_F(GameTest, CompletingALevelRecordsItAndLoadsTheNext) {
    // Set in memory only; the save made on completing level 7 must write this entry too.
    view.levelsCompleted[0] = 1;
    PlaceOnePushLevel(view, 7);
    view.DoMove('r');
    EXPECT_EQ(view.levelsCompleted[6], 7);
    EXPECT_EQ(view.level, 8);
    EXPECT_TRUE(view.inGame);
    EXPECT_EQ(view.moves, 0u);
    EXPECT_EQ(view.boxesNeeded, kLevelTable[7].goalCount);
    EXPECT_EQ(Text(view), kLevelTable[7].text);
    // Seven entries are spelled out and the loop adds those at indexes 7 to 43, which makes 44 in
    // all.
    EXPECT_EQ(
        folder.Read("Level.data"), "1 0 0 0 0 0 7 " + [] {
            std::string rest;
            for (int i = 7; i < kLevelCount; i++) rest += "0 ";
            return rest;
        }());
    EXPECT_TRUE(alerts.shown.empty()) << "no message between levels";
}

TEST_F(GameTest, CompletingALevelAgainRewritesTheSameProgressFile) {
    PlaceOnePushLevel(view, 3);
    view.DoMove('r');
    const std::string first = folder.Read("Level.data");
    PlaceOnePushLevel(view, 3);
    view.DoMove('r');
    EXPECT_EQ(folder.Read("Level.data"), first);
    // The entry is the level's number and not a count, so a second completion leaves it at 3.
    EXPECT_EQ(view.levelsCompleted[2], 3);
}

TEST_F(GameTest, CompletingTheLastLevelRecordsItBeforeTheCongratulations) {
    std::string recordWhilePanelOpen;
    // Reads the file from inside the alert, which proves that the record was written before the
    // message and not after it was dismissed.
    alerts.whileOpen = [&] { recordWhilePanelOpen = folder.Read("Level.data"); };
    PlaceOnePushLevel(view, kLevelCount);

    view.DoMove('r');

    // Stops the test here when no alert came, since the lines below index the first one.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Congratulations");
    EXPECT_EQ(alerts.shown[0].text, "Congratulations, you have completed the game!");
    EXPECT_EQ(alerts.shown[0].buttons, std::vector<std::string>{"Okay"});
    EXPECT_EQ(alerts.shown[0].type, B_INFO_ALERT);
    EXPECT_EQ(view.levelsCompleted[kLevelCount - 1], kLevelCount);
    EXPECT_EQ(recordWhilePanelOpen.substr(recordWhilePanelOpen.size() - 3), "44 ");
    EXPECT_FALSE(view.inGame);
    EXPECT_EQ(view.level, kLevelCount);

    // With the game over, a move and both steps must change neither the board nor the level.
    const std::vector<std::string> finished = BoardRows(view, 5, 3);
    view.DoMove('l');
    view.NextLevel();
    view.PreviousLevel();
    EXPECT_EQ(BoardRows(view, 5, 3), finished);
    EXPECT_EQ(view.level, kLevelCount);

    // A new game leaves the finished state and goes back to level 1, while the record of level 44
    // stays.
    view.StartGame();
    EXPECT_EQ(view.level, 1);
    EXPECT_EQ(view.levelsCompleted[kLevelCount - 1], kLevelCount);
}

}  // namespace

// The temporary game save: keeping the board of a level in memory and going back to it.
#include <gtest/gtest.h>

#include "GameBoard.h"

namespace {

const std::vector<std::string> kRoom = {"#######", "#@$ ..#", "#  $  #", "#######"};

TEST_F(GameTest, TemporaryGameLoadWithoutASaveReturnsToTheStartAndKeepsTheMoveCount) {
    PlaceBoard(view, kRoom);
    view.DoMove('r');
    view.DoMove('d');
    view.LoadState();
    EXPECT_EQ(BoardRows(view, 7, 4), kRoom);
    EXPECT_EQ(view.moves, 2u);
    EXPECT_EQ(view.playerX, 1);
    EXPECT_EQ(view.playerY, 1);
}

TEST_F(GameTest, TemporaryGameLoadBringsTheSamePositionAgainAndAgain) {
    PlaceBoard(view, kRoom);
    view.DoMove('r');
    view.SaveState();
    const std::vector<std::string> saved = BoardRows(view, 7, 4);
    for (int round = 0; round < 2; round++) {
        view.DoMove('d');
        view.DoMove('r');
        view.LoadState();
        EXPECT_EQ(BoardRows(view, 7, 4), saved);
    }
    view.DoMove('d');
    EXPECT_EQ(BoardRows(view, 7, 4)[2], "# @$  #") << "play goes on from the restored cell";
}

TEST_F(GameTest, TemporaryGameSaveDrawsAndChangesNothingElse) {
    PlaceBoard(view, kRoom);
    view.DoMove('r');
    const uint32 moves = view.moves;
    const int shown = view.shownMoves;
    view.SaveState();
    EXPECT_EQ(view.moves, moves);
    EXPECT_EQ(view.shownMoves, shown);
    EXPECT_EQ(BoardRows(view, 7, 4),
              (std::vector<std::string>{"#######", "# @$..#", "#  $  #", "#######"}));
}

TEST_F(GameTest, TemporaryGameLoadCountsTheFreeGoalsOfTheRestoredBoard) {
    // Box onto a goal after the save, then back: the count must follow the restored cells,
    // otherwise the level could end with a goal still empty.
    PlaceBoard(view, {"########", "#@$.  .#", "#   $  #", "########"});
    view.SaveState();
    view.DoMove('r');
    EXPECT_EQ(view.boxesNeeded, 1);
    view.LoadState();
    EXPECT_EQ(view.boxesNeeded, 2);
    view.DoMove('r');
    EXPECT_EQ(view.boxesNeeded, 1);
    EXPECT_EQ(view.level, 1) << "one goal is still empty";

    // And a box restored onto a goal counts as placed.
    PlaceBoard(view, {"#######", "#@$.  #", "#  $. #", "#######"});
    view.DoMove('r');
    view.SaveState();
    view.DoMove('r');
    EXPECT_EQ(view.boxesNeeded, 2);
    view.LoadState();
    EXPECT_EQ(view.boxesNeeded, 1);
}

TEST_F(GameTest, CompletingALevelReplacesTheTemporaryGameSaveWithTheNextStart) {
    PlaceBoard(view, {"#####", "#@$.#", "#####"});
    view.level = 2;
    view.SaveState();
    view.DoMove('r');
    ASSERT_EQ(view.level, 3);
    const std::vector<std::string> start = BoardRows(view, kBoardSize, kBoardSize);
    view.DoMove('u');
    view.DoMove('l');
    view.LoadState();
    EXPECT_EQ(BoardRows(view, kBoardSize, kBoardSize), start);
}

}  // namespace

// The level text and the move letters: a board written and read back, what a reader refuses,
// and the step of each letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VornLevelText.h"

namespace {

// A room drawn in the text's own digits from the top-left corner, one string per row; the rest
// of the board is floor. Not square, so that rows and columns cannot be mistaken for each other.
const std::vector<std::string> kRoom = {
    "111111",
    "120341",
    "100001",
    "111111",
};

// Value initialisation leaves every cell at 0, so only the cells that kRoom covers need writing.
LevelCells RoomCells() {
    LevelCells cells{};
    for (size_t y = 0; y < kRoom.size(); y++) {
        for (size_t x = 0; x < kRoom[y].size(); x++) {
            // CellIndex takes the column first while kRoom is indexed by row first. Subtracting
            // '0' relies on each CellCode having the value of its digit in the text.
            cells[CellIndex(static_cast<int>(x), static_cast<int>(y))] =
                static_cast<CellCode>(kRoom[y][x] - '0');
        }
    }
    return cells;
}

TEST(LevelTextTest, DrawsEachRowOnItsLineAndReadsBackTheSameCells) {
    const std::string text = LevelTextOf(RoomCells());
    // The length is 20 rows of 20 cells plus 19 gaps of 7 tabs, 400 + 133 = 533. A wrong length
    // stops the test here, since substr below throws when its start lies past the end.
    ASSERT_EQ(text.size(), static_cast<size_t>(kLevelTextLength));
    for (int y = 0; y < kBoardSize; y++) {
        SCOPED_TRACE(y);
        const std::string row = y < static_cast<int>(kRoom.size()) ? kRoom[y] + std::string(14, '0')
                                                                   : std::string(20, '0');
        EXPECT_EQ(text.substr(kLevelRowStride * y, kBoardSize), row);
        // The last row has no tabs after it.
        if (y + 1 < kBoardSize) {
            EXPECT_EQ(text.substr(kLevelRowStride * y + kBoardSize, 7), "\t\t\t\t\t\t\t");
        }
    }
    EXPECT_EQ(LevelTextProblem(text), "");
    EXPECT_EQ(LevelTextCells(text.c_str()), RoomCells());
    // The mirrored positions hold different cells, a box at (3, 1) and a wall at (1, 3), so a
    // reader that swaps x and y fails.
    EXPECT_EQ(LevelTextCell(text.c_str(), 3, 1), CELL_BOX);
    EXPECT_EQ(LevelTextCell(text.c_str(), 1, 3), CELL_CHUNK);
}

TEST(LevelTextTest, AProblemSaysWhatKeepsATextFromBeingALevel) {
    const std::string good = LevelTextOf(RoomCells());
    // Works on a copy, so each case differs from the good text in one character.
    const auto changed = [&good](int position, char ch) {
        std::string text = good;
        text[position] = ch;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    // With a stride of 27, 27 * 2 + 20 = 74 is the first tab after row 2, and 27 * 2 + 5 is the
    // cell (5, 2). The player stands at (1, 1), and (2, 2) is floor, so overwriting them gives
    // none and two players.
    const Case cases[] = {
        {"one character short", good.substr(1), "is 532 characters long, not 533"},
        {"a trailing newline", good + "\n", "is 534 characters long, not 533"},
        {"a digit between rows", changed(kLevelRowStride * 2 + 20, '0'),
         "has '0' at character 74, between two rows, where a tab belongs"},
        {"a digit past 4", changed(kLevelRowStride * 2 + 5, '5'),
         "has '5' for the cell (5, 2), which is no digit from 0 to 4"},
        {"a byte beyond ASCII", changed(19, '\xa0'),
         "has the byte 0xa0 for the cell (19, 0), which is no digit from 0 to 4"},
        {"no player", changed(kLevelRowStride * 1 + 1, '0'), "has 0 players, not one"},
        {"two players", changed(kLevelRowStride * 2 + 2, '2'), "has 2 players, not one"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LevelTextProblem(row.text), row.problem);
    }
}

TEST(MoveLetterTest, EachLetterStepsOneCell) {
    struct Case {
        char letter;
        bool known;
        int dx, dy;
    };
    // Rows count downwards, so 'u' lowers y. Letters are case-sensitive, and '\0' must be refused
    // too, though a strchr lookup would match the terminator.
    const Case cases[] = {
        {'u', true, 0, -1}, {'d', true, 0, 1},  {'l', true, -1, 0},  {'r', true, 1, 0},
        {'U', false, 0, 0}, {'x', false, 0, 0}, {'\0', false, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.letter);
        // No case expects 7, so StepOf must also set both steps to 0 for an unknown letter, not
        // leave them untouched.
        int dx = 7, dy = 7;
        EXPECT_EQ(StepOf(row.letter, dx, dy), row.known);
        EXPECT_EQ(dx, row.dx);
        EXPECT_EQ(dy, row.dy);
        EXPECT_EQ(MoveIndexOf(row.letter) >= 0, row.known);
    }
}

}  // namespace

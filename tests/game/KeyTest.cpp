// Keys: the bytes that the view acts on, and what each does at the title screen and in a game.
#include <gtest/gtest.h>

#include "GameBoard.h"

namespace {

// Sends byte strings to KeyDown on a prepared board and checks the resulting level, move count and
// player position. The starting state tells the outcomes apart: from 3 moves, a step or blocked
// step gives 4, a level load gives 0, and an ignored key leaves 3. A second test checks the arrow
// constants on both axes.
struct KeyCase {
    const char* name;
    std::string bytes;
    bool inGame;
    // What follows on a room with the player between two floor cells at level 5, moves 3.
    int playerX;
    int level;
    uint32 moves;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of dumping the struct's bytes.
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class KeyTest : public GameTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, ActsOnSingleBytesOnly) {
    const KeyCase& row = GetParam();
    PlaceBoard(view, {"######", "# @ .#", "#   $#", "######"});
    view.level = 5;
    view.moves = 3;
    view.inGame = row.inGame;
    view.KeyDown(row.bytes.c_str(), static_cast<int32>(row.bytes.size()));
    EXPECT_EQ(view.level, row.level);
    EXPECT_EQ(view.moves, row.moves);
    // Rows with moves 0 end on a freshly loaded level, where the player stands wherever its map
    // puts him, so their playerX of 0 is only a filler.
    if (row.moves != 0) {
        EXPECT_EQ(view.playerX, row.playerX);
    }
    EXPECT_EQ(view.inGame, row.inGame) << "no key starts or ends a game";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyTest,
    testing::Values(KeyCase{"Left", "\x1c", true, 1, 5, 4}, KeyCase{"Right", "\x1d", true, 3, 5, 4},
                    KeyCase{"Up", "\x1e", true, 2, 5, 4}, KeyCase{"Down", "\x1f", true, 2, 5, 4},
                    KeyCase{"PageUp", "\x0b", true, 0, 6, 0},
                    KeyCase{"PageDown", "\x0c", true, 0, 4, 0},
                    KeyCase{"Enter", "\x0a", true, 0, 5, 0}, KeyCase{"Letter", "l", true, 2, 5, 3},
                    KeyCase{"Space", " ", true, 2, 5, 3},
                    KeyCase{"TwoBytesStartingWithAnArrow", "\x1c\x1c", true, 2, 5, 3},
                    KeyCase{"Nothing", "", true, 2, 5, 3},
                    KeyCase{"ArrowAtTitle", "\x1c", false, 2, 5, 3},
                    KeyCase{"PageUpAtTitle", "\x0b", false, 2, 5, 3},
                    KeyCase{"PageDownAtTitle", "\x0c", false, 2, 5, 3},
                    KeyCase{"EnterAtTitleShowsTheLevel", "\x0a", false, 0, 5, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(GameTest, ArrowsMoveInTheirDirection) {
    const struct {
        char byte;
        int dx, dy;
    } arrows[] = {
        {B_LEFT_ARROW, -1, 0}, {B_RIGHT_ARROW, 1, 0}, {B_UP_ARROW, 0, -1}, {B_DOWN_ARROW, 0, 1}};
    for (const auto& arrow : arrows) {
        // Placed anew for each arrow, so each step starts at (2, 2) with floor on all four sides.
        PlaceBoard(view, {"#####", "#   #", "# @ #", "#   #", "#$ .#", "#####"});
        const char bytes[2] = {arrow.byte, 0};
        view.KeyDown(bytes, 1);
        EXPECT_EQ(view.playerX, 2 + arrow.dx);
        EXPECT_EQ(view.playerY, 2 + arrow.dy);
    }
}

}  // namespace

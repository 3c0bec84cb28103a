// The checks that random play and the fuzzers rest on catch and name each kind of fault.
#include <gtest/gtest.h>

#include <functional>

#include "GameBoard.h"
#include "Invariants.h"

namespace {

// A floor cell beside the player, which the player could step on.
int FloorBesidePlayer(const VornView& view) {
    // Tries the neighbours in a fixed order and takes the first that is floor. No range check is
    // needed at a level's start, where walls keep the player off the board's edge.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int index = CellIndex(view.playerX + dx, view.playerY + dy);
        if (view.board[index] == CELL_BLANK) return index;
    }
    // Marks the test as failed but lets it run on, so the 0 returned next is merely a valid index
    // to carry on with.
    ADD_FAILURE() << "no floor beside the player";
    return 0;
}

// Scans in index order, so the same loaded level gives the same cell each time.
int FirstCellHolding(const VornView& view, CellCode code) {
    for (int index = 0; index < kCellCount; index++) {
        if (view.board[index] == code) return index;
    }
    ADD_FAILURE() << "no cell holds " << code;
    return 0;
}

// One way to spoil a freshly loaded game, and the words the matching check must use for it.
struct Breakage {
    const char* name;
    std::function<void(VornView&)> apply;
    const char* named;  // a part of the sentence that must name it
    bool inPicture;     // a stale picture rather than a broken state
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// raw bytes of the structure.
void PrintTo(const Breakage& breakage, std::ostream* out) {
    *out << breakage.name;
}

class InvariantsTest : public GameTest, public testing::WithParamInterface<Breakage> {};

// A level as loaded passes the checks; each broken state or stale picture is caught and named.
TEST_P(InvariantsTest, IsCaughtAndNamed) {
    const Breakage& breakage = GetParam();
    view.StartGame();
    // Both checks must be silent beforehand, so that whatever is found afterwards comes from the
    // breakage.
    ASSERT_EQ(BrokenInvariant(view), "");
    ASSERT_EQ(PictureMismatch(view), "");
    breakage.apply(view);
    // Only the check concerned is asked. Most state breakages change the board without repainting,
    // so the picture would differ as well and blur which check caught the fault.
    const std::string found = breakage.inPicture ? PictureMismatch(view) : BrokenInvariant(view);
    // An empty answer, meaning nothing was caught, does not contain the words either and fails
    // here too.
    EXPECT_NE(found.find(breakage.named), std::string::npos) << "found: \"" << found << "\"";
}

// State breakages write to the game's fields directly, while picture breakages only draw and leave
// the board alone. The function at the end makes each case's name part of the test's name, so the
// names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Breakages, InvariantsTest,
    testing::Values(
        Breakage{"SecondPlayer", [](VornView& v) { v.board[FloorBesidePlayer(v)] = CELL_PLAYER; },
                 "player", false},
        Breakage{"PlayerElsewhere", [](VornView& v) { v.playerY--; }, "the player stands on",
                 false},
        Breakage{"GoalHoldsFloor",
                 [](VornView& v) { v.board[CellIndex(v.ends[0][0], v.ends[0][1])] = CELL_BLANK; },
                 "holds floor", false},
        Breakage{"GoalWhereThereIsNone",
                 [](VornView& v) { v.board[FloorBesidePlayer(v)] = CELL_END; }, "but is none",
                 false},
        Breakage{"MiscountedGoals", [](VornView& v) { v.boxesNeeded--; }, "boxesNeeded", false},
        Breakage{"LostBox",
                 [](VornView& v) { v.board[FirstCellHolding(v, CELL_BOX)] = CELL_BLANK; },
                 "boxes for", false},
        Breakage{"ChangedOutOfReach",
                 [](VornView& v) { v.board[FirstCellHolding(v, CELL_CHUNK)] = CELL_BLANK; },
                 "out of the player's reach", false},
        Breakage{"WallWithinReach", [](VornView& v) { v.board[FloorBesidePlayer(v)] = CELL_CHUNK; },
                 "became a wall", false},
        Breakage{"UnknownCode",
                 [](VornView& v) { v.board[FloorBesidePlayer(v)] = static_cast<CellCode>(9); },
                 "code 9", false},
        Breakage{"LevelOutOfRange", [](VornView& v) { v.level = kLevelCount + 1; },
                 "outside 1 to 44", false},
        Breakage{"ShortGoalList", [](VornView& v) { v.endCount--; }, "goal list", false},
        Breakage{"MovedGoal", [](VornView& v) { v.ends[0][0]++; }, "goal list entry", false},
        Breakage{"BoxNotRepainted",
                 [](VornView& v) {
                     // Splits the index back into the two coordinates CellIndex joined: with 20
                     // cells a side, 65 gives 3 and 5. The board keeps its box while the picture
                     // shows floor there.
                     const int box = FirstCellHolding(v, CELL_BOX);
                     v.DrawBlank(box / kBoardSize, box % kBoardSize);
                 },
                 "shows ' ' but holds '$'", true},
        Breakage{"WallPaintedOnFloor",
                 [](VornView& v) {
                     // The reverse of the case above: the board still holds floor, and the picture
                     // gains a wall.
                     const int floor = FloorBesidePlayer(v);
                     v.DrawChunk(floor / kBoardSize, floor % kBoardSize);
                 },
                 "shows '#' but holds ' '", true},
        Breakage{"SmearedCell",
                 [](VornView& v) {
                     // Covers just the lower right corner of the player's cell, since a rectangle
                     // includes both its edges: for column 9, pixels 195 to 199. The cell then
                     // looks like no known piece and is reported as '?', so a partly spoilt cell
                     // must be noticed too.
                     v.SetHighColor({10, 200, 10, 255});
                     v.FillRect(BRect(v.playerX * 20 + 15, v.playerY * 20 + 15, v.playerX * 20 + 19,
                                      v.playerY * 20 + 19));
                 },
                 "shows '?' but holds '@'", true}),
    [](const testing::TestParamInfo<Breakage>& info) { return info.param.name; });

}  // namespace

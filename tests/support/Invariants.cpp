// Shared by random play and the fuzzers: the game driven by letters, and the rules that must hold.
#include "Invariants.h"

#include <array>
#include <vector>

#include "CellDecoder.h"
#include "GameBoard.h"
#include "KitTesting.h"
#include "VornWindow.h"

namespace {

// A level as its text in the table draws it: the cells through the level text's reader, and the
// goals and the player's region worked out here from them, not taken from what the game's loader
// keeps of the level (its goal list and count, the player's place).
struct LevelFacts {
    // One code per cell, in the order CellIndex gives; region and goal use the same index.
    LevelCells start{};
    std::array<bool, kCellCount> goal{};
    // The cells that the player could reach through anything but walls as the level was loaded.
    std::array<bool, kCellCount> region{};
    int goalCount = 0;
};

// Works in two passes: the first notes the goals and the player's cell, the second floods outward
// from that cell with a stack. Boxes do not stop the flood, since play may push them away, so the
// region is the widest area in which any cell could change.
LevelFacts ReadLevel(const char* text) {
    LevelFacts facts;
    facts.start = LevelTextCells(text);
    std::vector<int> toVisit;
    for (int index = 0; index < kCellCount; index++) {
        if (facts.start[index] == CELL_END) {
            facts.goal[index] = true;
            facts.goalCount++;
        }
        if (facts.start[index] == CELL_PLAYER) {
            facts.region[index] = true;
            toVisit.push_back(index);
        }
    }
    while (!toVisit.empty()) {
        // Splits the index into column and row: index kBoardSize + 2 is cell (1, 2). This must
        // stay the inverse of CellIndex, or the flood would spread from the wrong cells.
        const int x = toVisit.back() / kBoardSize;
        const int y = toVisit.back() % kBoardSize;
        toVisit.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            // Tested before CellIndex is called, because a level need not be walled at the board's
            // edge and a coordinate outside it has no cell of its own.
            if (nx < 0 || ny < 0 || nx >= kBoardSize || ny >= kBoardSize) continue;
            const int index = CellIndex(nx, ny);
            if (facts.region[index] || facts.start[index] == CELL_CHUNK) continue;
            // Marked when pushed, not when popped, so no cell enters the stack twice and the loop
            // ends.
            facts.region[index] = true;
            toVisit.push_back(index);
        }
    }
    return facts;
}

// Takes a level number counted from 1 and does not check it; BrokenInvariant rules out other
// values first. The table is built on the first call and kept, so that fuzzers calling this after
// each letter do not read the level texts again.
const LevelFacts& FactsOf(int level) {
    static const std::vector<LevelFacts> table = [] {
        std::vector<LevelFacts> all;
        for (const VornLevel& entry : kLevelTable) all.push_back(ReadLevel(entry.text));
        return all;
    }();
    return table[level - 1];
}

std::string CellName(int x, int y) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

void PlayLetter(VornWindow& window, char letter) {
    const auto key = [&window](char byte) {
        // The length is passed beside the bytes, so even a zero byte arrives as a key of one byte.
        const char bytes[2] = {byte, '\0'};
        window.gameView->KeyDown(bytes, 1);
    };
    switch (letter) {
        case 'u':
            key(B_UP_ARROW);
            break;
        case 'd':
            key(B_DOWN_ARROW);
            break;
        case 'l':
            key(B_LEFT_ARROW);
            break;
        case 'r':
            key(B_RIGHT_ARROW);
            break;
        case 'E':
            key(B_ENTER);
            break;
        case '>':
            key(B_PAGE_UP);
            break;
        case '<':
            key(B_PAGE_DOWN);
            break;
        case 'N':
            window.PostMessage(GAME_NEW);
            break;
        case 'R':
            window.PostMessage(GAME_RESTART);
            break;
        case 'S':
            window.PostMessage(GAME_SAVE);
            break;
        case 'L':
            window.PostMessage(GAME_LOAD);
            break;
        default:
            key(letter);
            break;
    }
    // Posted commands have only been queued so far. Delivering them here means the state can be
    // checked as soon as PlayLetter returns.
    ProcessKitEvents();
}

// The order of the checks matters: the level is proved in range before FactsOf indexes its table
// with it, and the length of the goal list before its entries are compared.
std::string BrokenInvariant(const VornView& view) {
    if (view.level < 1 || view.level > kLevelCount) {
        return "the level is " + std::to_string(view.level) + ", outside 1 to 44";
    }
    const LevelFacts& facts = FactsOf(view.level);

    if (view.endCount != facts.goalCount) {
        return "the goal list holds " + std::to_string(view.endCount) + " goals, the level " +
               std::to_string(facts.goalCount);
    }
    // Catches repeats. For three goals, a list of A, A, B has the right length and names only real
    // goals, yet fails at the second A. With equal counts and no repeats, the list must be exactly
    // the level's goals.
    std::array<bool, kCellCount> listed{};
    for (int i = 0; i < view.endCount; i++) {
        const int x = view.ends[i][0];
        const int y = view.ends[i][1];
        // The range tests come first so that CellIndex and the two arrays are never given a
        // coordinate past the board.
        if (x >= kBoardSize || y >= kBoardSize || !facts.goal[CellIndex(x, y)] ||
            listed[CellIndex(x, y)]) {
            return "goal list entry " + std::to_string(i) + " is " + CellName(x, y) +
                   ", not another of the level's goals";
        }
        listed[CellIndex(x, y)] = true;
    }

    int players = 0;
    int boxes = 0;
    int freeGoals = 0;
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            const int index = CellIndex(x, y);
            const CellCode code = view.board[index];
            // Relies on CELL_END being the highest of the cell codes; a code added above it would
            // be reported here.
            if (code > CELL_END) return CellName(x, y) + " holds the code " + std::to_string(code);
            if (!facts.region[index] && code != facts.start[index]) {
                return CellName(x, y) + ", out of the player's reach, changed from " +
                       std::to_string(facts.start[index]) + " to " + std::to_string(code);
            }
            if (facts.region[index] && code == CELL_CHUNK) return CellName(x, y) + " became a wall";
            // Fails when a player or box leaves a goal and the move puts back floor instead of
            // CELL_END.
            if (facts.goal[index] && code == CELL_BLANK)
                return "the goal " + CellName(x, y) + " holds floor";
            if (!facts.goal[index] && code == CELL_END)
                return CellName(x, y) + " holds a goal but is none";
            if (code == CELL_PLAYER) {
                players++;
                // Of two player cells at least one is not at (playerX, playerY), so a second
                // player is reported here, and the count after the loop can only find that there
                // is none.
                if (x != view.playerX || y != view.playerY) {
                    return "the player stands on " + CellName(x, y) + " but is at (" +
                           std::to_string(view.playerX) + ", " + std::to_string(view.playerY) + ")";
                }
            }
            if (code == CELL_BOX) boxes++;
            // A goal under the player counts as free. With three goals, one holding a box, one the
            // player and one nothing, freeGoals is 2 and boxesNeeded must be 2 as well.
            if (facts.goal[index] && code != CELL_BOX) freeGoals++;
        }
    }
    if (players != 1) return std::to_string(players) + " cells hold the player";
    if (boxes != facts.goalCount) {
        return std::to_string(boxes) + " boxes for " + std::to_string(facts.goalCount) + " goals";
    }
    if (view.boxesNeeded != freeGoals) {
        return "boxesNeeded is " + std::to_string(view.boxesNeeded) + " but " +
               std::to_string(freeGoals) + " goals hold no box";
    }
    return "";
}

// Both sides are rows of text and so are indexed [y][x], while the board's own index runs by
// column. The scan goes row by row, so the cell named is the leftmost mismatch of the topmost
// differing row.
std::string PictureMismatch(const VornView& view) {
    const std::vector<std::string> shown = ShownRows(view, kBoardSize, kBoardSize);
    const std::vector<std::string> held = BoardRows(view, kBoardSize, kBoardSize);
    for (int y = 0; y < kBoardSize; y++) {
        for (int x = 0; x < kBoardSize; x++) {
            if (shown[y][x] != held[y][x]) {
                return CellName(x, y) + " shows '" + shown[y][x] + "' but holds '" + held[y][x] +
                       "'";
            }
        }
    }
    return "";
}

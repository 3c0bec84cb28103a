// Reading, writing and checking level texts, and the steps of the move letters.
#include "VornLevelText.h"

namespace {

// A character for a message: itself when printable, else its byte value.
std::string Shown(char ch) {
    // Unsigned, because a negative char shifted right would index kHex out of bounds; the byte
    // 0xe9 gives "e9".
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + ch + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("the byte 0x") + kHex[byte >> 4] + kHex[byte & 0xf];
}

}  // namespace

LevelCells LevelTextCells(const char* text) {
    LevelCells cells{};
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) cells[CellIndex(x, y)] = LevelTextCell(text, x, y);
    }
    return cells;
}

std::string LevelTextOf(const LevelCells& cells) {
    // Starting from all tabs leaves the gaps between rows finished, as the loops overwrite only
    // cells.
    std::string text(kLevelTextLength, '\t');
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            // The text runs row by row, the board column by column: cell (3, 2) goes from element
            // 62 to character 57.
            text[kLevelRowStride * y + x] = static_cast<char>('0' + cells[CellIndex(x, y)]);
        }
    }
    return text;
}

std::string LevelTextProblem(std::string_view text) {
    // The loop below reads kLevelTextLength characters, so a shorter text must be turned away
    // first.
    if (text.size() != static_cast<size_t>(kLevelTextLength)) {
        return "is " + std::to_string(text.size()) + " characters long, not " +
               std::to_string(kLevelTextLength);
    }
    int players = 0;
    for (int i = 0; i < kLevelTextLength; i++) {
        const char ch = text[i];
        // Character 50 gives 23, a gap column that needs a tab; character 57 gives column 3 of row
        // 2.
        const int x = i % kLevelRowStride;
        if (x >= kBoardSize) {
            if (ch != '\t') {
                return "has " + Shown(ch) + " at character " + std::to_string(i) +
                       ", between two rows, where a tab belongs";
            }
        } else if (ch < '0' || ch > '4') {
            return "has " + Shown(ch) + " for the cell (" + std::to_string(x) + ", " +
                   std::to_string(i / kLevelRowStride) + "), which is no digit from 0 to 4";
        } else {
            players += ch == '0' + CELL_PLAYER;
        }
    }
    // Tested last, so a bad character is reported before a wrong player count.
    if (players != 1) return "has " + std::to_string(players) + " players, not one";
    return "";
}

bool StepOf(char letter, int& dx, int& dy) {
    // An unknown letter gives -1, which must not index kMoveSteps.
    const int index = MoveIndexOf(letter);
    dx = index < 0 ? 0 : kMoveSteps[index].dx;
    dy = index < 0 ? 0 : kMoveSteps[index].dy;
    return index >= 0;
}

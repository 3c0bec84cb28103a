// Conversion between levels and their digit text.
#include "Level.h"

namespace gen {

// Writes a level as rows of digits and reads such text back. Both ways use one layout, with tabs
// between rows but none after the last. ParseLevelText checks the length, then each character,
// then the player count, and stops at the first failure with its reason in `error`.
std::string LevelText(const Level& level) {
    std::string text;
    text.reserve(kLevelTextLength);
    for (int y = 0; y < kWidth; y++) {
        if (y > 0) text.append(7, '\t');
        for (int x = 0; x < kWidth; x++) {
            const Cell c = At(x, y);
            char digit = '0';
            // A cell gets one digit, so the first match wins: a box on a goal would be written 3
            // and its goal lost.
            if (level.wall[c]) {
                digit = '1';
            } else if (c == level.player) {
                digit = '2';
            } else if (level.box[c]) {
                digit = '3';
            } else if (level.goal[c]) {
                digit = '4';
            }
            text.push_back(digit);
        }
    }
    return text;
}

std::optional<Level> ParseLevelText(std::string_view text, std::string& error) {
    // The exact length is settled first, so the loop below can index `text` without further
    // checks.
    if (static_cast<int>(text.size()) != kLevelTextLength) {
        error = "text is " + std::to_string(text.size()) + " characters long, not " +
                std::to_string(kLevelTextLength);
        return std::nullopt;
    }
    Level level;
    int players = 0;
    for (int i = 0; i < kLevelTextLength; i++) {
        // With 20 digits and seven tabs the stride is 27, so character 30 is column 3 of row 1.
        const int column = i % kLevelRowStride;
        const char ch = text[i];
        if (column >= kWidth) {
            if (ch != '\t') {
                error = "character " + std::to_string(i) + " should be a tab";
                return std::nullopt;
            }
            continue;
        }
        const Cell c = At(column, i / kLevelRowStride);
        switch (ch) {
            case '0':
                break;
            case '1':
                level.wall.set(c);
                break;
            case '2':
                level.player = c;
                players++;
                break;
            case '3':
                level.box.set(c);
                break;
            case '4':
                level.goal.set(c);
                break;
            default:
                error = "character " + std::to_string(i) + " is not a digit 0 to 4";
                return std::nullopt;
        }
    }
    // Players are counted because a second 2 would overwrite `level.player` unnoticed, and with
    // none it would stay -1.
    if (players != 1) {
        error = "text has " + std::to_string(players) + " players, not one";
        return std::nullopt;
    }
    return level;
}

}  // namespace gen

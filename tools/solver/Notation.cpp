// Writing and reading the plain-text notation.
#include "Notation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace solver {

namespace {

// ImportLevels names the first character outside this set in its error message, so the set has to
// agree with the switch in BoardFromRows. A sign added only there would be refused before a board
// is built; one added only here would end in the vaguer message about the grid and the player.
constexpr std::string_view kMapCharacters = " #$.@*+-_";

// Whether a line is meant as a row of a map: made of the map's signs with a wall among them, or
// starting with a wall after the floor outside it, whatever follows.
bool IsMapRow(std::string_view line) {
    // Requiring a wall keeps a line such as "---" or "..." from passing as part of a map.
    if (line.find('#') != std::string_view::npos &&
        line.find_first_not_of(kMapCharacters) == std::string_view::npos) {
        return true;
    }
    // This looser test lets a damaged row still count as map: "#a#" fails the test above but
    // passes here, so ImportLevels can report the 'a' instead of taking the line for text. A title
    // that starts with '#' counts as a map row for the same reason.
    const size_t first = line.find_first_not_of(" \t-_");
    return first != std::string_view::npos && line[first] == '#';
}

// The character that starts `text`, for a message: itself in quotes when it is printable ASCII,
// else its code point ("U+00A0"), or its first byte when it is no UTF-8 character.
std::string CharacterAt(std::string_view text) {
    // `text` must not be empty, since byte 0 is read unchecked. The cast keeps bytes from 0x80 up
    // from turning negative where char is signed.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) >= 0x20 && byte(0) < 0x7f) return std::string("'") + text[0] + "'";
    char shown[24];
    if (byte(0) < 0x80) {
        std::snprintf(shown, sizeof shown, "U+%04X", byte(0));
        return shown;
    }
    // A lead byte says how many bytes the character takes; each of the others holds 6 bits.
    const size_t length = byte(0) > 0xf4    ? 0
                          : byte(0) >= 0xf0 ? 4
                          : byte(0) >= 0xe0 ? 3
                          : byte(0) >= 0xc2 ? 2
                                            : 0;
    // Length 0 marks a byte that cannot start a character: a continuation byte, 0xc0, 0xc1 or
    // anything above 0xf4. Comparing with the text's size keeps the loop from reading past a
    // character cut off at the end.
    bool whole = length > 0 && length <= text.size();
    // The shift leaves the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For C2 A0 that gives 2, and the loop makes it 2 << 6 | 0x20 = 0xA0, shown as
    // U+00A0.
    unsigned codePoint = byte(0) & (0x7fu >> length);
    for (size_t i = 1; whole && i < length; i++) {
        whole = (byte(i) & 0xc0) == 0x80;
        codePoint = codePoint << 6 | (byte(i) & 0x3f);
    }
    if (whole) {
        std::snprintf(shown, sizeof shown, "U+%04X", codePoint);
    } else {
        std::snprintf(shown, sizeof shown, "the byte 0x%02x", byte(0));
    }
    return shown;
}

// The result is a view into `line`, as is what Field returns, so the text behind it must outlive
// both.
std::string_view Trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The value of a "Key: value" line, or empty when the line has another key.
std::optional<std::string_view> Field(std::string_view line, std::string_view key) {
    line = Trimmed(line);
    // The size test comes first so that line[key.size()] exists. The colon must follow the key
    // directly. A key with nothing after it gives an empty view, which differs from the nullopt
    // for another key.
    if (line.size() <= key.size() || line[key.size()] != ':') return std::nullopt;
    for (size_t i = 0; i < key.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(key[i])) {
            return std::nullopt;
        }
    }
    return Trimmed(line.substr(key.size() + 1));
}

}  // namespace

std::optional<Board> BoardFromRows(const std::vector<std::string>& rows, int x, int y) {
    Board board = EmptyBoard();
    for (size_t row = 0; row < rows.size(); row++) {
        for (size_t column = 0; column < rows[row].size(); column++) {
            const char c = rows[row][column];
            // Floor is skipped before the grid check, so spaces may hang over the edge; only signs
            // that place something must lie on the grid.
            if (c == ' ' || c == '-' || c == '_') continue;
            // Wide sums, so that no origin, however far off, can overflow them.
            const long long cellX = x + static_cast<long long>(column);
            const long long cellY = y + static_cast<long long>(row);
            if (cellX < 0 || cellY < 0 || cellX >= kBoardSize || cellY >= kBoardSize) {
                return std::nullopt;
            }
            const int cell = CellAt(static_cast<int>(cellX), static_cast<int>(cellY));
            switch (c) {
                case '#':
                    board.wall[cell] = true;
                    break;
                case '.':
                    board.goal[cell] = true;
                    break;
                case '*':
                    board.goal[cell] = true;
                    [[fallthrough]];
                case '$':
                    PutBox(board, cell);
                    break;
                case '+':
                    board.goal[cell] = true;
                    [[fallthrough]];
                case '@':
                    // The second player sign fails here and a missing one after the loops, which
                    // together leave exactly one.
                    if (board.player >= 0) return std::nullopt;
                    board.player = cell;
                    break;
                default:
                    return std::nullopt;
            }
        }
    }
    if (board.player < 0) return std::nullopt;
    return board;
}

Map MapOfBoard(const Board& board) {
    std::vector<std::string> rows(kBoardSize, std::string(kBoardSize, ' '));
    for (int y = 0; y < kBoardSize; y++) {
        for (int x = 0; x < kBoardSize; x++) {
            const int cell = CellAt(x, y);
            const bool box = board.HasBox(cell), goal = board.goal[cell];
            char& c = rows[y][x];
            // The order decides what is drawn when a cell holds several things: wall first, then
            // player, then box, with the goal only changing the sign of the last two.
            if (board.wall[cell])
                c = '#';
            else if (cell == board.player)
                c = goal ? '+' : '@';
            else if (box)
                c = goal ? '*' : '$';
            else if (goal)
                c = '.';
        }
    }
    Map map;
    // These starting values lose to the first row that holds a sign. On a board with nothing to
    // draw they remain, so the loop below adds no rows and the origin stays at (20, 20).
    int left = kBoardSize, top = kBoardSize, bottom = -1;
    for (int y = 0; y < kBoardSize; y++) {
        const size_t first = rows[y].find_first_not_of(' ');
        if (first == std::string::npos) continue;
        left = std::min(left, static_cast<int>(first));
        top = std::min(top, y);
        bottom = y;
    }
    map.x = left;
    map.y = top;
    for (int y = top; y <= bottom; y++) {
        std::string row = rows[y].substr(left);
        // For a row of spaces only, find_last_not_of returns npos, and npos + 1 wraps to 0, which
        // empties the row.
        row.erase(row.find_last_not_of(' ') + 1);
        map.rows.push_back(row);
    }
    return map;
}

// Replays the moves on a copy of the board, because whether a letter is a push depends on where
// the boxes stand by then. The case follows from the replay alone.
std::string Lurd(const Board& board, std::string_view moves) {
    Board position = board;
    std::string lurd(moves);
    for (char& letter : lurd) {
        const int direction = DirectionOf(letter);
        // The first letter that is no direction ends the replay; it and all after it are returned
        // unchanged.
        if (direction < 0) break;
        const int next = position.player + kStep[direction];
        if (position.HasBox(next)) {
            ApplyPush(position, {next, direction});
            letter = static_cast<char>(std::toupper(kMoveLetters[direction]));
        } else {
            // A step into a wall leaves the player in place but keeps its letter, so the result is
            // as long as the input.
            if (!position.wall[next]) position.player = next;
            letter = kMoveLetters[direction];
        }
    }
    return lurd;
}

std::string ExportLevels(const std::vector<NotatedLevel>& levels) {
    std::ostringstream out;
    for (size_t i = 0; i < levels.size(); i++) {
        const NotatedLevel& level = levels[i];
        if (i > 0) out << '\n';
        out << level.title << '\n';
        const Map map = MapOfBoard(level.board);
        for (const std::string& row : map.rows) out << row << '\n';
        // Cropping loses the map's place on the grid. Without this line ImportLevels would centre
        // the map, and the level could come back shifted.
        out << "Origin: " << map.x << ' ' << map.y << '\n';
        if (!level.solution.empty())
            out << "Solution: " << Lurd(level.board, level.solution) << '\n';
    }
    return out.str();
}

// Collects lines into blocks and turns each block with a map into one level. The first error ends
// the import, and levels already read are dropped with it.
std::optional<std::vector<NotatedLevel>> ImportLevels(std::string_view text, std::string& error) {
    std::vector<NotatedLevel> levels;
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    lines.emplace_back();  // ends the last block

    std::vector<std::string> block;
    size_t blockStart = 0;  // the index in `lines` of the block's first line
    for (size_t lineIndex = 0; lineIndex < lines.size(); lineIndex++) {
        const std::string& line = lines[lineIndex];
        // A line of spaces or tabs separates blocks just as an empty one does.
        if (!Trimmed(line).empty()) {
            if (block.empty()) blockStart = lineIndex;
            block.push_back(line);
            continue;
        }
        if (block.empty()) continue;
        // The map is every line from its first row to its last: a line among them that is no
        // row of signs would leave a hole in it.
        size_t mapFirst = block.size(), mapLast = 0;
        // In a block without map rows mapFirst stays past the end, so no line below is taken for
        // part of a map.
        for (size_t i = 0; i < block.size(); i++) {
            if (!IsMapRow(block[i])) continue;
            mapFirst = std::min(mapFirst, i);
            mapLast = i;
        }
        NotatedLevel level;
        std::vector<std::string> rows;
        std::optional<std::pair<int, int>> origin;
        for (size_t i = 0; i < block.size(); i++) {
            const std::string& blockLine = block[i];
            if (i >= mapFirst && i <= mapLast) {
                std::string row = blockLine;
                row.erase(row.find_last_not_of(" \t") + 1);
                if (const size_t bad = row.find_first_not_of(kMapCharacters);
                    bad != std::string::npos) {
                    // Both indexes count from 0, hence the + 1 for the line number in the text.
                    error = "line " + std::to_string(blockStart + i + 1) + ": a map row holds " +
                            CharacterAt(std::string_view(row).substr(bad)) +
                            ", which is no sign of the notation";
                    return std::nullopt;
                }
                rows.push_back(row);
            } else if (const auto solution = Field(blockLine, "Solution")) {
                for (char letter : *solution) {
                    // Spaces and other characters that name no direction are dropped, and a second
                    // Solution line in the block adds to the first.
                    if (DirectionOf(letter) >= 0)
                        level.solution += kMoveLetters[DirectionOf(letter)];
                }
            } else if (const auto place = Field(blockLine, "Origin")) {
                std::istringstream numbers{std::string(*place)};
                int x = 0, y = 0;
                // Fails when a number is missing or too large for an int; text after the second
                // number is ignored.
                if (!(numbers >> x >> y)) {
                    error = "unreadable origin \"" + blockLine + "\"";
                    return std::nullopt;
                }
                origin = {x, y};
            } else if (const auto title = Field(blockLine, "Title")) {
                // Replaces a title taken earlier from a plain line.
                level.title = *title;
            } else if (level.title.empty() && rows.empty()) {
                // Only the first plain line before the map becomes the title; later ones, and
                // those below the map, are ignored.
                level.title = Trimmed(blockLine);
            }
        }
        block.clear();
        if (rows.empty()) continue;  // a comment block of the file
        size_t width = 0;
        for (const std::string& row : rows) width = std::max(width, row.size());
        // A 9 x 7 map without an origin goes to ((20 - 9) / 2, (20 - 7) / 2) = (5, 6). A given
        // origin is compared with the grid size less the map size, so a huge number cannot
        // overflow a sum.
        if (!origin) {
            origin = {(kBoardSize - static_cast<int>(width)) / 2,
                      (kBoardSize - static_cast<int>(rows.size())) / 2};
        } else if (const auto [x, y] = *origin;
                   x < 0 || y < 0 || x > kBoardSize - static_cast<long long>(width) ||
                   y > kBoardSize - static_cast<long long>(rows.size())) {
            error = "level \"" + level.title + "\" has the origin " + std::to_string(x) + " " +
                    std::to_string(y) + ", which puts its " + std::to_string(width) + " x " +
                    std::to_string(rows.size()) + " map off the 20 x 20 grid";
            return std::nullopt;
        }
        std::optional<Board> board = BoardFromRows(rows, origin->first, origin->second);
        // A centred map too large for the grid is caught here, since only a given origin is
        // checked above.
        if (!board) {
            error = "level \"" + level.title +
                    "\" does not fit the 20 x 20 grid or has no single player";
            return std::nullopt;
        }
        level.board = *board;
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace solver

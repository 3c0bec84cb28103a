// Writing and reading the level table region and the solutions file.
#include "TableFile.h"

#include <cctype>
#include <limits>
#include <sstream>

#include "InputFile.h"
#include "OutputFile.h"
#include "SolutionFile.h"
#include "VornLevels.h"

namespace gen {

namespace {

// Converts between level entries and the C++ source lines that hold them, and swaps those lines in
// and out of a larger file. The marker search underlies reading and writing alike: one path cuts
// out the text between the markers, the other joins new text between the untouched parts on either
// side. The table writer and the table scanner are two halves of one format, so a change of layout
// in one must still be readable by the other. Errors travel as text, an empty string meaning
// success.
constexpr const char* kBeginMarker = "// BEGIN LEVEL TABLE";
constexpr const char* kEndMarker = "// END LEVEL TABLE";
// The largest goal count that the table's entry can hold; whether the game can play that many
// goals is for the checker to say.
constexpr int kMaxGoalCount = std::numeric_limits<decltype(VornLevel::goalCount)>::max();

// The offsets just after the begin marker's line and at the start of the end marker's line.
std::optional<std::pair<std::size_t, std::size_t>> RegionBounds(const std::string& text) {
    std::size_t begin = std::string::npos, end = std::string::npos;
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t next = text.find('\n', line);
        next = next == std::string::npos ? text.size() : next + 1;
        // The lengths 20 and 18 are those of the two markers, so only the start of a line has to
        // match and more text may follow it. They must change with the marker strings. An end
        // marker ahead of the begin marker is passed over, and so is a second begin marker.
        if (begin == std::string::npos && text.compare(line, 20, kBeginMarker) == 0) {
            begin = next;
        } else if (begin != std::string::npos && text.compare(line, 18, kEndMarker) == 0) {
            end = line;
            break;
        }
        line = next;
    }
    if (begin == std::string::npos || end == std::string::npos) return std::nullopt;
    return std::make_pair(begin, end);
}

}  // namespace

std::string TableRegion(const std::vector<TableEntry>& entries) {
    std::ostringstream out;
    out << "// clang-format off\n";
    out << "const VornLevel kLevelTable[kLevelCount] = {\n";
    for (std::size_t i = 0; i < entries.size(); i++) {
        out << "    // Level " << i + 1 << "\n";
        out << "    {\n";
        for (int y = 0; y < kBoardSize; y++) {
            // Only the digits of a row are copied from the text; the tabs that separate rows are
            // written as seven escapes after each row but the last. The adjacent literals
            // therefore join into one string with the layout of the entry's text.
            out << "        \"" << entries[i].text.substr(y * kLevelRowStride, kBoardSize);
            out << (y + 1 < kBoardSize ? "\\t\\t\\t\\t\\t\\t\\t\"\n" : "\",\n");
        }
        out << "        " << entries[i].goalCount << "},\n";
    }
    out << "};\n";
    out << "// clang-format on\n";
    return out.str();
}

std::optional<std::string> ExtractRegion(const std::string& fileText) {
    const auto bounds = RegionBounds(fileText);
    if (!bounds) return std::nullopt;
    return fileText.substr(bounds->first, bounds->second - bounds->first);
}

std::string WriteRegion(const std::string& path, const std::string& region) {
    std::string error;
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    if (!text) return error;
    const auto bounds = RegionBounds(*text);
    if (!bounds) return path + " has no level table markers";
    // The second part starts at the end marker's own line, so `region` has to end with a newline.
    // Without one the marker would no longer start a line, and the next search would miss it.
    return tools::WriteOutputFile(
        path, text->substr(0, bounds->first) + region + text->substr(bounds->second));
}

std::string WriteTableAndSolutions(const std::string& tablePath,
                                   const std::vector<TableEntry>& entries,
                                   const std::string& solutionsPath,
                                   const std::vector<std::string>& solutions) {
    const std::string error = WriteRegion(tablePath, TableRegion(entries));
    if (!error.empty()) return error;
    return solver::WriteSolutions(solutionsPath, solutions);
}

std::optional<std::vector<TableEntry>> ReadTable(const std::string& path, std::string& error) {
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    if (!text) return std::nullopt;
    const std::optional<std::string> region = ExtractRegion(*text);
    if (!region) {
        error = path + " has no level table markers";
        return std::nullopt;
    }
    // Each entry is a run of adjacent string literals followed by a comma and the goal count;
    // comments and the array's declaration hold no literal or free-standing number.
    std::vector<TableEntry> entries;
    std::string literal;
    bool inEntry = false;
    const std::string& s = *region;
    for (std::size_t i = 0; i < s.size(); i++) {
        const char ch = s[i];
        if (ch == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Stops on the newline, which the loop's increment then passes. Skipping comments
            // keeps the number in "// Level 7" from being taken for a goal count.
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (ch == '"') {
            for (i++; i < s.size() && s[i] != '"'; i++) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    // The character after a backslash is consumed here, so an escaped quote does
                    // not end the literal.
                    i++;
                    literal.push_back(s[i] == 't' ? '\t' : s[i] == 'n' ? '\n' : s[i]);
                } else {
                    literal.push_back(s[i]);
                }
            }
            inEntry = true;
        } else if (std::isdigit(static_cast<unsigned char>(ch)) && inEntry) {
            const std::size_t digits = i;
            int count = 0;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                count = count * 10 + (s[i++] - '0');
                // Tested after each digit, so a very long number stops growing as soon as it
                // passes the limit. The remaining digits are then skipped only to quote the whole
                // number in the message.
                if (count > kMaxGoalCount) {
                    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) i++;
                    error = path + ": the goal count " + s.substr(digits, i - digits) +
                            " of level " + std::to_string(entries.size() + 1) +
                            " does not fit the table's entry";
                    return std::nullopt;
                }
            }
            // An entry is complete only once its count is read. `i` now stands just after the
            // number, and the loop's increment steps over that character, the closing brace in a
            // table written by TableRegion.
            entries.push_back({literal, count});
            literal.clear();
            inEntry = false;
        }
    }
    return entries;
}

}  // namespace gen

// The level table's region of src/VornLevels.cpp, which the generator writes and the checker
// reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gen {

struct TableEntry {
    std::string text;  // the level's digit text, kLevelTextLength characters
    int goalCount;
};

// The lines that stand between the markers: the table's array, one level after another, each
// row of a map on a line of its own. Ends with a newline.
std::string TableRegion(const std::vector<TableEntry>& entries);

// The lines strictly between the line starting "// BEGIN LEVEL TABLE" and the line starting
// "// END LEVEL TABLE" of the file's text; nothing when a marker is missing.
std::optional<std::string> ExtractRegion(const std::string& fileText);

// Replaces the region of the file at `path` by `region`, the rest of the file kept as it is.
// Returns an empty string, or what went wrong.
std::string WriteRegion(const std::string& path, const std::string& region);

// Writes the table's region into the file at `tablePath`, then, once that is written, the
// solutions into the file at `solutionsPath`: the solutions file stands for the table, and must
// never be replaced when the table is not. Returns an empty string, or what went wrong first.
std::string WriteTableAndSolutions(const std::string& tablePath,
                                   const std::vector<TableEntry>& entries,
                                   const std::string& solutionsPath,
                                   const std::vector<std::string>& solutions);

// The entries of the table in the region of the file at `path`, read from its string literals
// and goal counts; nothing, with the reason in `error`, when the file cannot be read, has no
// region, or gives a goal count beyond what a level can hold.
std::optional<std::vector<TableEntry>> ReadTable(const std::string& path, std::string& error);

}  // namespace gen

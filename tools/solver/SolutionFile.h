// The solutions file: line n holds the moves of level n in the letters u, d, l, r.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace solver {

// Each line's move letters, lower case, anything else on the line dropped; nothing, with one
// sentence naming the file in `error`, when the file cannot be read (see tools::ReadInputFile).
std::optional<std::vector<std::string>> ReadSolutions(const std::string& path, std::string& error);
// Replaces the file whole (see tools::WriteOutputFile); an empty string, or why it could not.
std::string WriteSolutions(const std::string& path, const std::vector<std::string>& solutions);

}  // namespace solver

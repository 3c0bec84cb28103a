// The solutions file: line n holds the moves of level n in the letters u, d, l, r.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// Each line's move letters, lower case, anything else on the line dropped; empty when the file
// cannot be read.
std::vector<std::string> ReadSolutions(const std::filesystem::path& path);
// False when the file cannot be written.
bool WriteSolutions(const std::filesystem::path& path, const std::vector<std::string>& solutions);

}  // namespace solver

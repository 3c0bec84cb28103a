// Reading a tool's input file whole: only a regular file, and only up to a size that no level,
// solutions or table file comes near, so that a device or an endless file cannot exhaust memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tools {

constexpr std::size_t kMaxInputBytes = 16 << 20;

// The file's bytes; nothing, with one sentence naming the file and the cause in `error`, when it
// cannot be opened or read, is not a regular file, or holds more than kMaxInputBytes.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& error);

}  // namespace tools

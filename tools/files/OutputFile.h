// Writing a tool's output file whole: a full disk, a kill or a crash while it is written leaves
// the old file as it was, never a torn one.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Replaces the whole file at `path` by `content` through the kit's durable replace. Returns an
// empty string, or one sentence naming the file and the cause.
std::string WriteOutputFile(const std::string& path, std::string_view content);

}  // namespace tools

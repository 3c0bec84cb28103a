// Writing a tool's output file whole: a full disk, an interrupt, a kill or a crash while a file is
// written leaves the old file as it was, never a torn one; a device or a pipe is written as it is.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Writes `content` to `path`, and returns an empty string or one sentence naming the file and
// the cause.
// - A regular file, a link to one, or a name where nothing stands yet is replaced whole through
//   the kit's durable replace; an interrupt (SIGINT, SIGTERM) meanwhile removes the new copy.
// - Anything else that can be written (a device such as /dev/null, a named pipe, or what
//   /dev/stdout names) is written in place, as it is, after waiting for a reader if it is a pipe.
// - The file that standard output or standard error already writes to, whatever its kind and
//   whatever name it is given by, is written through that stream, after what the tool printed.
std::string WriteOutputFile(const std::string& path, std::string_view content);

}  // namespace tools

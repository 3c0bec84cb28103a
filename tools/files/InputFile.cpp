// Reading a tool's input file whole, within its bound.
#include "InputFile.h"

#include <cerrno>
#include <utility>

#include "File.h"

namespace tools {

std::optional<std::string> ReadInputFile(const std::string& path, std::string& error) {
    file_read found = read_regular_file(path.c_str(), kMaxInputBytes);
    const auto fail = [&](const std::string& cause) {
        error = "cannot read " + path + ": " + cause;
        return std::nullopt;
    };
    if (found.error.code == EISDIR) return fail("it is a folder");
    if (found.Failed()) return fail(found.error.Reason());
    if (found.more) {
        // The shift by 20 turns bytes into MiB, so a bound of 16 << 20 reads as 16.
        return fail("it is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
    }
    // A member of a local is not moved from implicitly, so without std::move up to 16 MiB would be
    // copied.
    return std::move(found.bytes);
}

}  // namespace tools

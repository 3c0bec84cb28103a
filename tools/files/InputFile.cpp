// Reading a tool's input file whole, within its bound.
#include "InputFile.h"

#include <cstring>
#include <utility>

#include "File.h"

namespace tools {

// Turns the kit's bounded read into either the file's bytes or one sentence in `error`, looking
// first for a refused kind of file, then an error code, then excess size.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& error) {
    file_read found = read_regular_file(path.c_str(), kMaxInputBytes);
    const auto fail = [&](const std::string& cause) {
        error = "cannot read " + path + ": " + cause;
        return std::nullopt;
    };
    switch (found.refused) {
        case file_read::refusal::folder:
            return fail("it is a folder");
        case file_read::refusal::not_regular:
            return fail("it is not a regular file");
        case file_read::refusal::none:
            break;
    }
    if (found.code != 0) return fail(std::strerror(found.code));
    if (found.more) {
        // The bound is 16 << 20 bytes, so shifting it back by 20 prints 16.
        return fail("it is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
    }
    return std::move(found.bytes);
}

}  // namespace tools

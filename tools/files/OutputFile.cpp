// Writing a tool's output file whole, through the kit's replace.
#include "OutputFile.h"

#include "File.h"

namespace tools {

std::string WriteOutputFile(const std::string& path, std::string_view content) {
    const file_error error = replace_file(path.c_str(), content.data(), content.size());
    return error.Failed() ? "cannot write " + path + ": " + error.Reason() : "";
}

}  // namespace tools

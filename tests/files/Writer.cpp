// Writes an output file through the tools' writer the way the test of interrupts needs, in a
// process of its own:
//   writer again PATH BYTES   replaces PATH with BYTES bytes over and over until a signal ends it
//   writer once PATH BYTES    replaces PATH once, with SIGTERM sent to itself as soon as the new
//                             copy exists, before any byte of it is written
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "File.h"
#include "Interruption.h"
#include "OutputFile.h"

namespace {

void StopOnceMade(const char* copy) {
    tools::CopyRemovedOnInterrupt::CopyMade(copy);
    kill(getpid(), SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "again") != 0 && std::strcmp(argv[1], "once") != 0)) {
        std::fputs("usage: writer again|once PATH BYTES\n", stderr);
        return 2;
    }
    const std::string content(std::strtoul(argv[3], nullptr, 10), 'x');
    if (std::strcmp(argv[1], "once") == 0) {
        // As the tools' writer replaces a file, with the interrupt put where it would come.
        const tools::CopyRemovedOnInterrupt guard;
        replace_file(argv[2], content.data(), content.size(), StopOnceMade);
        std::fputs("the interrupt did not end the writer\n", stderr);
        return 1;
    }
    for (;;) {
        const std::string error = tools::WriteOutputFile(argv[2], content);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
}

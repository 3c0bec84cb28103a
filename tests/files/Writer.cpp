// Writes an output file through the tools' writer the way the tests of interrupts need, in a
// process of its own:
//   writer again PATH BYTES          replaces PATH with BYTES bytes over and over until a signal
//                                    ends it
//   writer after-naming PATH BYTES   replaces PATH once, with SIGTERM sent to itself as soon as the
//                                    new copy is named to the interrupt handler, before any byte
//                                    of it is written
//   writer before-naming PATH BYTES  the same, with SIGTERM sent once the new copy exists but
//                                    before it is named, so that the handler has to wait for it
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OutputFile.h"

// The link sends the tools' writer's calls of CopyRemovedOnInterrupt::CopyMade here (ld --wrap,
// in CMakeLists.txt), and the real one is reached as __real_ and its name. So the interrupt comes
// at the moment it is meant to inside the tools' own writer, and a writer that stopped naming
// its copy is never interrupted here at all.
extern "C" void __real__ZN5tools22CopyRemovedOnInterrupt8CopyMadeEPKc(const char* copy);

namespace {

enum class Moment { kNever, kBeforeNaming, kAfterNaming };
Moment interruptAt = Moment::kNever;

void InterruptSelf() {
    kill(getpid(), SIGTERM);
}

}  // namespace

extern "C" void __wrap__ZN5tools22CopyRemovedOnInterrupt8CopyMadeEPKc(const char* copy) {
    if (interruptAt == Moment::kBeforeNaming) InterruptSelf();
    __real__ZN5tools22CopyRemovedOnInterrupt8CopyMadeEPKc(copy);
    if (interruptAt == Moment::kAfterNaming) InterruptSelf();
}

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "again" && mode != "after-naming" && mode != "before-naming") {
        std::fputs("usage: writer again|after-naming|before-naming PATH BYTES\n", stderr);
        return 2;
    }
    const std::string content(std::strtoul(argv[3], nullptr, 10), 'x');
    if (mode != "again") {
        interruptAt = mode == "after-naming" ? Moment::kAfterNaming : Moment::kBeforeNaming;
        const std::string error = tools::WriteOutputFile(argv[2], content);
        std::fprintf(stderr, "the interrupt did not end the writer%s%s\n",
                     error.empty() ? "" : ": ", error.c_str());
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

// The program's entry point: its command line and its application object.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Application.h"
#include "VornWindow.h"

namespace {

// Set only where the install rules build the program that they put in place.
#ifdef KESTROLAN_INSTALLED_COPY
constexpr ProgramCopy kThisCopy = ProgramCopy::kInstalled;
#else
constexpr ProgramCopy kThisCopy = ProgramCopy::kBuilt;
#endif

class VornApp : public BApplication {
public:
    // Registers the program, names its desktop entry, whose icon its windows show, and creates
    // its window, which belongs to the kit from then on.
    VornApp() : BApplication("application/x-vnd.Dunforth-Kestrolan") {
        SetDesktopEntry(KESTROLAN_DESKTOP_ENTRY);
        new VornWindow(kThisCopy);
    }
    ~VornApp() override = default;
};

constexpr const char* kUsageHead = R"(Usage: kestrolan [--help | --version]

Kestrolan is a box-pushing puzzle: walk the warehouse and push every box onto a
goal, one at a time and never pulling. Its 44 levels are played in order; each
one completed is recorded in the progress file, and the next begins.

It starts at the title screen: New game (Ctrl+N) starts a game from level 1.

Keys:
  Arrow keys           walk, or push the box in front
  Enter                start the level being played again
  Page Up, Page Down   go to the next, the previous level
  Ctrl+N               New game: a game from level 1
  Ctrl+R               Restart level (at the title screen, a new game)
  Ctrl+S               Temporary game save: keep the position (this level only)
  Ctrl+L               Temporary game load: go back to the position kept
  Ctrl+A               About
  Ctrl+Q               Quit

)";

constexpr const char* kProgressPlace =
    kThisCopy == ProgramCopy::kInstalled
        ? R"(Progress file: $XDG_DATA_HOME/kestrolan/Level.data (by default
~/.local/share/kestrolan/Level.data).
)"
        : R"(Progress file: Level.data beside the program when you may read and write its
folder, otherwise $XDG_DATA_HOME/kestrolan/Level.data (by default
~/.local/share/kestrolan/Level.data).
)";

constexpr const char* kUsageOptions = R"(
Options:
  --help      print this help and exit
  --version   print the version and exit
)";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application starts, so that they need no display.
    for (int i = 1; i < argc; i++) {
        const std::string_view argument = argv[i];
        if (argument != "--help" && argument != "--version") {
            std::fprintf(stderr, "kestrolan: unknown argument \"%s\"; see kestrolan --help\n",
                         argv[i]);
            return 2;
        }
    }
    if (argc > 1) {
        if (std::string_view(argv[1]) == "--help") {
            std::fputs(kUsageHead, stdout);
            std::fputs(kProgressPlace, stdout);
            std::fputs(kUsageOptions, stdout);
        } else {
            std::printf("Kestrolan %s\n", KESTROLAN_RELEASE);
        }
        // A full disk, a closed pipe or a closed descriptor: what was asked for was not written.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "kestrolan: cannot write to standard output: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }
    VornApp app;
    app.Run();
    return 0;
}

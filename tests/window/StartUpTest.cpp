// The real program's start-up: its command line, a screen that its X server does not have, and an
// X server that ends with its last client.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "RealWindow.h"

namespace {

struct Finished {
    int status = -1;  // the exit status; -1 when ended by a signal or still running
    std::string out, err;
};

// Runs the real program with `arguments` and `environment` (by default, no display), its
// standard output going to `output` (by default, a file read back into the result).
Finished RunProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = CleanEnvironment(),
                    const std::filesystem::path& output = {}) {
    TemporaryFolder root("kestrolan-command-line");
    const std::filesystem::path out = output.empty() ? root.Path() / "out.txt" : output;
    std::optional<int> status;
    {
        ChildProcess run(KESTROLAN_PROGRAM, arguments, environment, root.Path(), out, -1,
                         root.Path() / "err.txt");
        status = run.Wait(kPatience);
    }
    Finished result;
    if (status && WIFEXITED(*status)) result.status = WEXITSTATUS(*status);
    if (output.empty()) result.out = ReadWhole(out);
    result.err = ReadWhole(root.Path() / "err.txt");
    return result;
}

TEST(CommandLineTest, HelpAndVersionNeedNoDisplayAndAnyOtherArgumentIsRefused) {
    const Finished version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // The release that runs: the game's version and the count of its releases (the install's
    // check holds the whole of it to the one the build declares).
    EXPECT_TRUE(version.out.starts_with("Kestrolan 1.10+") && version.out.ends_with("\n"))
        << version.out;
    EXPECT_EQ(version.err, "");

    const Finished help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: kestrolan [--help | --version]\n")) << help.out;
    for (const char* told : {"box-pushing puzzle", "Arrow keys", "Page Up", "Ctrl+Q",
                             "beside the program", "$XDG_DATA_HOME/kestrolan/Level.data",
                             "~/.local/share/kestrolan/Level.data", "--version"}) {
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << "fits a terminal: " << line;
    }

    const struct {
        std::vector<std::string> arguments;
        const char* named;
    } refused[] = {
        {{"--fullscreen"}, "\"--fullscreen\""},
        {{"-h"}, "\"-h\""},
        {{"--help", "3"}, "\"3\""},
        {{""}, "\"\""},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.named);
        const Finished run = RunProgram(row.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
}

// As command-line programs do: output that could not be written is a failure, and said.
TEST(CommandLineTest, HelpAndVersionOnAFullDiskFailAndSaySo) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const Finished run = RunProgram({option}, CleanEnvironment(), "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kestrolan: cannot write to standard output: " +
                               std::string(std::strerror(ENOSPC)) + "\n");
    }
}

// The X server answers, but for a screen that it does not have: that screen is the cause.
TEST(RealProgramTest, AScreenThatTheServerDoesNotHaveIsNamed) {
    TemporaryFolder root("kestrolan-screen");
    VirtualDisplay display(root.Path() / "xvfb.log");
    std::vector<std::string> environment = CleanEnvironment();
    environment.push_back("DISPLAY=" + display.Name() + ".5");
    const Finished run = RunProgram({}, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("has no screen 5"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"" + display.Name() + ".0\""), std::string::npos) << run.err;
}

// Xvfb started with -terminate, as Xvfb and many X servers by default reset, once their last
// client has gone: a program that checks the display and lets go of it before Qt connects takes
// the server down with it, and then cannot start.
TEST(RealProgramTest, AServerThatEndsWithItsLastClientShowsTheWindowEveryTimeAndStaysUp) {
    constexpr int kStarts = 5;
    for (int start = 1; start <= kStarts; start++) {
        SCOPED_TRACE("start " + std::to_string(start));
        TemporaryFolder root("kestrolan-terminate");
        VirtualDisplay display(root.Path() / "xvfb.log", LastClient::kEndsIt);
        const std::filesystem::path program = root.Path() / "kestrolan";
        std::filesystem::copy_file(KESTROLAN_PROGRAM, program);
        std::vector<std::string> environment = CleanEnvironment();
        environment.push_back("DISPLAY=" + display.Name());
        const std::filesystem::path output = root.Path() / "output.txt";
        ChildProcess game(program.string(), {}, environment, root.Path(), output);

        // This process connects only once the game has kept a connection open for a while: a
        // connection of its own made any sooner would keep the server running for the game.
        bool holding = false;
        std::chrono::steady_clock::time_point heldSince;
        ASSERT_TRUE(WaitUntil([&] {
            if (!game.Running() || !display.Running()) return true;
            const auto now = std::chrono::steady_clock::now();
            if (display.ConnectionsOf(game.Pid()) == 0) {
                holding = false;
            } else if (!holding) {
                holding = true;
                heldSince = now;
            }
            return holding && now - heldSince >= 300ms;
        })) << "the game never connected to the server ("
            << game.Fate() << ")";
        ASSERT_TRUE(display.Running()) << "the server ended; the game said: " << ReadWhole(output);
        ASSERT_TRUE(game.Running())
            << "the game ended (" << game.Fate() << "); it said: " << ReadWhole(output);

        display.Watch();
        EXPECT_TRUE(WaitForWindow(display, "Kestrolan", game))
            << "no window (" << game.Fate() << "); the game said: " << ReadWhole(output);
        EXPECT_TRUE(display.Running());
    }
}

}  // namespace

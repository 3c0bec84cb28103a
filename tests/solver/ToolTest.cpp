// The command-line tool as a user runs it: the solutions it writes replay on their levels and
// replace only worse ones, its export read back gives the same solutions, and what it cannot use
// (an option's value, an input file, standard output) ends it with one line and its files kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "FileContent.h"
#include "FullDisk.h"
#include "InputFile.h"
#include "Notation.h"
#include "ProgramFolder.h"
#include "SolutionFile.h"
#include "ToolRun.h"

namespace {

// Runs the tool with `arguments` (paths of the test's folder need no quoting), its standard
// output sent where `output` says: "> FILE", or "| COMMAND".
ToolRun RunTool(const ProgramFolder& folder, const std::string& arguments,
                const std::string& output = "> /dev/null") {
    return RunThroughShell(SOLVER_TOOL, arguments, folder.File("said.txt").string(), output);
}

TEST(Tool, WrittenSolutionsReplayAndSurviveExport) {
    const ProgramFolder folder;
    // One level comes with a roundabout solution, the other with none.
    const std::string levels =
        "Roundabout\n"
        "#######\n"
        "#@ $ .#\n"
        "#######\n"
        "Solution: rlrRR\n"
        "\n"
        "Unsolved\n"
        "#######\n"
        "#     #\n"
        "# $$  #\n"
        "#@ ..##\n"
        "#######\n";
    folder.Write("levels.txt", levels);
    const auto path = [&folder](const char* name) { return folder.File(name).string(); };
    ASSERT_EQ(RunTool(folder, "--from " + path("levels.txt") + " --time 2 --write " +
                                  path("written.txt") + " --export " + path("exported.txt"))
                  .status,
              0);
    ASSERT_EQ(RunTool(folder, "--from " + path("exported.txt") + " --no-search --write " +
                                  path("reread.txt"))
                  .status,
              0);

    std::string error;
    const auto boards = solver::ImportLevels(levels, error);
    ASSERT_TRUE(boards) << error;
    const auto written = solver::ReadSolutions(path("written.txt"), error);
    ASSERT_TRUE(written) << error;
    ASSERT_EQ(written->size(), 2u);
    EXPECT_EQ((*written)[0], "rrr");
    EXPECT_TRUE(solver::IsValidSolution((*boards)[1].board, (*written)[1])) << (*written)[1];
    EXPECT_EQ(solver::ReadSolutions(path("reread.txt"), error), written);
}

// A command line that cannot be followed gets the help after its reason; a value that its
// option cannot take gets one line naming both. The runs that would be accepted by mistake are
// kept short, so that such a mistake fails the test rather than searching for long.
TEST(Tool, RefusesBadOptions) {
    struct Case {
        const char* arguments;
        const char* firstLine;  // after "kestrolan-solver: ", or a part of it
        bool usage;
    };
    const Case cases[] = {
        {"--levels 0", "no such levels", true},
        {"--levels 45", "no such levels", true},
        {"--mode slow", "unknown mode slow", true},
        {"--frobnicate 1", "unknown option --frobnicate", true},
        {"--no-search --levels 1 extra", "unexpected argument extra", true},
        // The parser's own words: only the option they name is pinned.
        {"--levels 1 --time", "--time", true},
        {"--levels 1 --no-search=yes", "--no-search", true},
        {"--no-search --levels 1 --time -1",
         "bad value \"-1\" for --time, which takes a number of seconds above 0", false},
        {"--no-search --levels 1 --time nan",
         "bad value \"nan\" for --time, which takes a number of seconds above 0", false},
        {"--no-search --levels 1 --states -1",
         "bad value \"-1\" for --states, which takes a whole number above 0", false},
        {"--no-search --levels 1 --states 0",
         "bad value \"0\" for --states, which takes a whole number above 0", false},
        // An end of 0 is no "up to the last level".
        {"--no-search --levels 3-0",
         "bad value \"3-0\" for --levels, which takes a range A-B whose end B is not below its "
         "start A",
         false},
        {"--no-search --levels 3-2",
         "bad value \"3-2\" for --levels, which takes a range A-B whose end B is not below its "
         "start A",
         false},
        {"--no-search --levels 1x",
         "bad value \"1x\" for --levels, which takes a level number or a range A-B", false},
        {"--no-search --levels 1 --export ''",
         "bad value \"\" for --export, which takes the path of a file", false},
    };
    const ProgramFolder folder;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const ToolRun outcome = RunTool(folder, row.arguments);
        EXPECT_EQ(outcome.status, 2);
        const std::string firstLine = outcome.said.substr(0, outcome.said.find('\n'));
        EXPECT_EQ(firstLine.rfind("kestrolan-solver: ", 0), 0u) << firstLine;
        EXPECT_NE(firstLine.find(row.firstLine), std::string::npos) << firstLine;
        // The help lists every option; a refused value takes one line alone.
        EXPECT_EQ(outcome.said.find("--export <PATH>") != std::string::npos, row.usage)
            << outcome.said;
        if (!row.usage) {
            EXPECT_EQ(outcome.said, firstLine + "\n");
        }
    }
}

TEST(Tool, HelpListsEveryOption) {
    const ProgramFolder folder;
    const std::string help = folder.File("help.txt").string();
    const ToolRun outcome = RunTool(folder, "--help", "> " + help);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.said, "");
    const std::string text = FileContent(help);
    for (const char* option : {"--help", "--levels", "--from", "--mode", "--time", "--states",
                               "--no-search", "--solutions", "--write", "--export"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

// Levels from a file that the tool cannot read or use, and shipped solutions it cannot read:
// one line naming the file, exit status 1, and the file to be written left as it was.
TEST(Tool, AnInputItCannotUseGetsOneLineNamingIt) {
    const ProgramFolder folder;
    const std::string dir = folder.Path().string();
    folder.Write("empty.txt", "");
    folder.Write("bytes.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xd8\x01#", 21));
    folder.Write("utf8.txt", "Caf\xc3\xa9 \xe2\x98\x83\n\xef\xbb\xbf\xe2\x80\x94 #\xc2\xa0#\n");
    folder.Write("far.txt", "Far off\n#####\n#@$.#\n#####\nOrigin: 2147483647 3\n");
    folder.Write("nobox.txt", "Empty room\n####\n#@.#\n####\n");
    folder.Write("done.txt", "Done\n#####\n#@**#\n#####\n");
    folder.Write("nogoal.txt", "No goal\n#####\n#@$ #\n#####\n");
    folder.Write("more.txt", "Two boxes\n######\n#@$$.#\n######\n");
    folder.Write("fewer.txt", "One box\n######\n#@$..#\n######\n");
    folder.Write("letter.txt", "A letter\n#####\n#@$.#\n# x #\n#####\n");
    std::filesystem::create_directory(folder.File("folder"));
    // A sparse file just over the bound, which takes no room on the disk.
    const std::string large = folder.File("large.txt").string();
    folder.Write("large.txt", "");
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(tools::kMaxInputBytes + 1)), 0);

    struct Case {
        std::string arguments;
        std::string said;  // after "kestrolan-solver: "
    };
    const Case cases[] = {
        {"--from /dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {"--from " + dir + "/folder", "cannot read " + dir + "/folder: it is a folder"},
        {"--from " + dir + "/none.txt",
         "cannot read " + dir + "/none.txt: No such file or directory"},
        {"--from " + large, "cannot read " + large + ": it is larger than 16 MiB"},
        {"--from " + dir + "/empty.txt", dir + "/empty.txt holds no level"},
        {"--from " + dir + "/bytes.txt", dir + "/bytes.txt holds no level"},
        {"--from " + dir + "/utf8.txt", dir + "/utf8.txt holds no level"},
        {"--from " + dir + "/far.txt",
         dir + "/far.txt: level \"Far off\" has the origin 2147483647 3, which puts its 5 x 3 "
               "map off the 20 x 20 grid"},
        {"--from " + dir + "/nobox.txt",
         dir + "/nobox.txt: level \"Empty room\" has no box, which leaves nothing to solve"},
        {"--from " + dir + "/done.txt",
         dir + "/done.txt: level \"Done\" has every box on a goal already, which leaves nothing "
               "to solve"},
        {"--from " + dir + "/nogoal.txt",
         dir + "/nogoal.txt: level \"No goal\" has 1 box and 0 goals, which leaves nothing to "
               "solve"},
        {"--from " + dir + "/more.txt",
         dir + "/more.txt: level \"Two boxes\" has 2 boxes and 1 goal, which leaves nothing to "
               "solve"},
        {"--from " + dir + "/fewer.txt",
         dir + "/fewer.txt: level \"One box\" has 1 box and 2 goals, which leaves nothing to "
               "solve"},
        {"--from " + dir + "/letter.txt",
         dir + "/letter.txt: line 4: a map row holds 'x', which is no sign of the notation"},
        {"--solutions /dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {"--solutions " + dir + "/folder", "cannot read " + dir + "/folder: it is a folder"},
        {"--solutions /no-such", "cannot read /no-such: No such file or directory"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        folder.Write("kept.txt", "uurr\n");
        const ToolRun outcome = RunTool(folder, row.arguments + " --no-search --write " + dir +
                                                    "/kept.txt --export " + dir + "/export.txt");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.said, "kestrolan-solver: " + row.said + "\n");
        EXPECT_EQ(folder.Read("kept.txt"), "uurr\n");
        EXPECT_FALSE(std::filesystem::exists(folder.File("export.txt")));
    }
}

// A file name reaches the file system as the bytes it was given, UTF-8 or not.
TEST(Tool, TakesAFileNameAsItsBytes) {
    const ProgramFolder folder;
    for (const std::string name : {"caf\xc3\xa9.txt", "latin-\xe9.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name).string();
        EXPECT_EQ(RunTool(folder, "--no-search --levels 1 --export '" + path + "'").status, 0);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

// The report is what the tool is run for, and the help what --help is: one that cannot be
// written is a failure.
TEST(Tool, AReportItCannotWriteEndsTheRunWithOneLine) {
    const ProgramFolder folder;
    for (const auto& [arguments, what] :
         {std::pair{"--no-search --levels 1", "the report"}, std::pair{"--help", "the help"}}) {
        SCOPED_TRACE(arguments);
        const ToolRun outcome = RunTool(folder, arguments, "> /dev/full");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.said, std::string("kestrolan-solver: cannot write ") + what +
                                    " to standard output: No space left on device\n");
    }
}

// An export to standard output follows the report there, in order, whether it goes to a pipe
// or to a file, and the file is never replaced behind the report's back.
TEST(Tool, ExportsToStandardOutputAfterTheReport) {
    const ProgramFolder folder;
    const std::string dir = folder.Path().string();
    ASSERT_EQ(RunTool(folder, "--no-search --levels 1 --export " + dir + "/export.txt",
                      "> " + dir + "/report.txt")
                  .status,
              0);
    std::string report = folder.Read("report.txt");
    report.erase(report.rfind("exported"));
    const std::string expected =
        report + folder.Read("export.txt") + "exported 44 levels to /dev/stdout\n";
    for (const std::string& output : {"| cat > " + dir + "/out.txt", "> " + dir + "/out.txt"}) {
        SCOPED_TRACE(output);
        const ToolRun outcome =
            RunTool(folder, "--no-search --levels 1 --export /dev/stdout", output);
        EXPECT_EQ(outcome.status, 0) << outcome.said;
        EXPECT_EQ(folder.Read("out.txt"), expected);
    }
}

// A file that the disk has no room for is left as it was, whole, with no copy beside it.
TEST(Tool, AFullDiskLeavesTheFilesItWritesAsTheyWere) {
    const FullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const ProgramFolder folder;
    const std::string kept = disk.File("kept.txt");
    for (const char* option : {"--write", "--export"}) {
        SCOPED_TRACE(option);
        disk.Write("kept.txt", "uurr\n");
        disk.Fill();
        const ToolRun outcome =
            RunTool(folder, std::string("--no-search --levels 1 ") + option + " " + kept);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.said,
                  "kestrolan-solver: cannot write " + kept + ": No space left on device\n");
        EXPECT_EQ(FileContent(kept), "uurr\n");
        EXPECT_EQ(disk.LeftBesides("kept.txt"), "");
    }
}

}  // namespace

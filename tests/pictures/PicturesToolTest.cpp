// The pictures tool as a user runs it: what it cannot read, make or write ends it with one line
// naming the file, its outputs whole or as they were, and no scratch folder left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "FileContent.h"
#include "FullDisk.h"
#include "ScratchFolder.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one run, with a temporary folder of its own for the tool's scratch.
class RunFolder {
public:
    RunFolder() : folder_("kestrolan-pictures-test"), path_(folder_.Path()) {
        fs::create_directory(Temporary());
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    fs::path Temporary() const { return path_ / "tmp"; }
    // The tool's scratch folders left in Temporary(), which also holds what Qt puts there.
    std::string ScratchLeft() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(Temporary())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("kestrolan-pictures-", 0) == 0) names += name + " ";
        }
        return names;
    }
    void Write(const std::string& name, const std::string& content) const {
        folder_.Write(name, content);
    }

    struct Outcome {
        int status = -1;   // the exit status; -1 when the tool did not exit
        std::string said;  // its own lines on standard error, without the platform's notes
    };
    // Runs the tool in this folder, its temporary files in Temporary() unless `temporary` names
    // another TMPDIR, its standard output where `output` says ("> FILE" or "| COMMAND"); a run
    // that goes on for a minute is stopped, and counts as not exiting.
    Outcome Run(const std::string& arguments, const std::string& temporary = "",
                const std::string& output = "> /dev/null") const {
        const std::string tmpdir = temporary.empty() ? Temporary().string() : temporary;
        const ToolRun run = RunThroughShell(
            "cd " + path_.string() + " && TMPDIR='" + tmpdir + "' timeout 60 " + PICTURES_TOOL,
            arguments, File("said.txt"), output);
        Outcome outcome;
        // The status that timeout gives when it stopped the tool.
        if (run.status != 124) outcome.status = run.status;
        std::istringstream lines(run.said);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("kestrolan-pictures: ", 0) == 0) outcome.said += line + "\n";
        }
        return outcome;
    }

private:
    const ScratchFolder folder_;
    const fs::path path_;
};

TEST(PicturesToolTest, WhatItCannotUseGetsOneLineNamingIt) {
    const RunFolder folder;
    folder.Write("huge.txt", "1 2.5\n2 1.6e308\n");
    folder.Write("word.txt", "1 2.5\n2 x\n");
    folder.Write("blocker", "");
    fs::create_directories(folder.File("svg-folder/scalable/apps/name.svg"));
    struct Case {
        std::string arguments;
        std::string said;  // after "kestrolan-pictures: "
    };
    const Case cases[] = {
        {"chart huge.txt chart.png T",
         folder.File("huge.txt") + " line 2: 1.6e308 is not a number the chart can scale"},
        {"chart word.txt chart.png T",
         folder.File("word.txt") + " line 2: x is not a number the chart can scale"},
        {"chart /dev/zero chart.png T", "cannot read /dev/zero: it is not a regular file"},
        {"icons blocker/icons name", "cannot make the folder " +
                                         folder.File("blocker/icons/scalable/apps") +
                                         ": Not a directory"},
        {"icons svg-folder name",
         "cannot write " + folder.File("svg-folder/scalable/apps/name.svg") + ": Is a directory"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const RunFolder::Outcome outcome = folder.Run(row.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.said, "kestrolan-pictures: " + row.said + "\n");
        EXPECT_FALSE(fs::exists(folder.File("chart.png")));
        EXPECT_EQ(folder.ScratchLeft(), "");
    }
}

// Figures up to the largest that the scale can reach are charted.
TEST(PicturesToolTest, ChartsFiguresUpToTheLargestItCanScale) {
    const RunFolder folder;
    folder.Write("large.txt", "1 2.5\n2 8e307\n");
    const RunFolder::Outcome outcome = folder.Run("chart large.txt chart.png T");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.said, "");
    EXPECT_EQ(FileContent(folder.File("chart.png")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(folder.ScratchLeft(), "");
}

// A level is drawn at its start unless a count of moves of its shipped solution is given.
TEST(PicturesToolTest, DrawsTheLevelAskedForAfterTheMovesAskedFor) {
    const RunFolder folder;
    for (const char* arguments :
         {"level 3 start.png", "level 3 none.png 0", "level 3 moved.png 5", "level 4 other.png"}) {
        SCOPED_TRACE(arguments);
        const RunFolder::Outcome outcome = folder.Run(arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.said, "");
    }
    const std::string start = FileContent(folder.File("start.png"));
    EXPECT_EQ(start.substr(0, 4), "\x89PNG");
    // Compared as truths, so that a failure does not print the pictures' bytes.
    EXPECT_TRUE(FileContent(folder.File("none.png")) == start) << "no moves played is the start";
    EXPECT_TRUE(FileContent(folder.File("moved.png")) != start) << "5 moves left it at the start";
    EXPECT_TRUE(FileContent(folder.File("other.png")) != start) << "level 4 drawn as level 3";
    EXPECT_EQ(folder.ScratchLeft(), "");
}

// Mistakes of the command line get one line and the help, with status 2, before anything is
// drawn or made.
TEST(PicturesToolTest, ACommandLineItCannotFollowGetsOneLineAndTheHelp) {
    const RunFolder folder;
    struct Case {
        const char* arguments;
        const char* firstLine;  // after "kestrolan-pictures: "
    };
    const Case cases[] = {
        {"", "no command"},
        {"paint out.png", "unknown command paint"},
        {"sheet", "wrong number of arguments for sheet"},
        {"level 3x out.png", "no level 3x"},
        {"level 45 out.png", "no level 45"},
        {"level 3 out.png 2x", "the count of moves 2x is no whole number"},
        {"--frobnicate sheet out.png", "unknown option --frobnicate"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const RunFolder::Outcome outcome = folder.Run(row.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.said.substr(0, outcome.said.find('\n') + 1),
                  std::string("kestrolan-pictures: ") + row.firstLine + "\n");
        EXPECT_FALSE(fs::exists(folder.File("out.png")));
        EXPECT_EQ(folder.ScratchLeft(), "");
    }
    const RunFolder::Outcome help = folder.Run("--help", "", "> " + folder.File("help.txt"));
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"sheet", "level", "chart", "icons", "window"}) {
        EXPECT_NE(FileContent(folder.File("help.txt")).find(command), std::string::npos) << command;
    }
}

// A TMPDIR that names no folder gets one line naming it, never an abort; a relative one is
// taken from where the tool starts, and the game's view keeps its progress file there however
// it moves the working directory.
TEST(PicturesToolTest, KeepsToTheTemporaryFolderItIsGivenOrSaysWhyItCannot) {
    const RunFolder folder;
    folder.Write("a-file", "");
    for (const std::string& tmpdir : {folder.File("none"), folder.File("a-file")}) {
        SCOPED_TRACE(tmpdir);
        const RunFolder::Outcome outcome = folder.Run("sheet out.png", tmpdir);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(
            outcome.said.rfind("kestrolan-pictures: TMPDIR=" + tmpdir + " names no folder", 0), 0u)
            << outcome.said;
        EXPECT_EQ(outcome.said.find('\n'), outcome.said.size() - 1) << outcome.said;
        EXPECT_FALSE(fs::exists(folder.File("out.png")));
    }
    // The window picture plays levels to completion, which saves the progress file.
    const RunFolder::Outcome outcome = folder.Run("window out.png", "tmp");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.said, "");
    EXPECT_EQ(FileContent(folder.File("out.png")).substr(0, 4), "\x89PNG");
    EXPECT_FALSE(fs::exists(folder.File("Level.data")));
    EXPECT_EQ(folder.ScratchLeft(), "");
}

// A picture sent to standard output follows what the tool prints there, whether a pipe or a
// file takes it.
TEST(PicturesToolTest, WritesAPictureToStandardOutputInPlace) {
    const RunFolder folder;
    for (const std::string& output :
         {"> " + folder.File("out.bin"), "| cat > " + folder.File("out.bin")}) {
        SCOPED_TRACE(output);
        const RunFolder::Outcome outcome = folder.Run("sheet /dev/stdout", "", output);
        EXPECT_EQ(outcome.status, 0);
        const std::string written = FileContent(folder.File("out.bin"));
        EXPECT_EQ(written.substr(0, 4), "\x89PNG");
        EXPECT_NE(written.find("IEND"), std::string::npos);
        EXPECT_EQ(written.substr(written.rfind("wrote")).rfind("wrote /dev/stdout (", 0), 0u);
    }
}

TEST(PicturesToolTest, AFullDiskLeavesThePictureAsItWas) {
    const FullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const RunFolder folder;
    disk.Write("kept.png", "old picture");
    disk.Fill();
    const RunFolder::Outcome outcome = folder.Run("sheet " + disk.File("kept.png"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.said, "kestrolan-pictures: cannot write " + disk.File("kept.png") +
                                ": No space left on device\n");
    EXPECT_EQ(FileContent(disk.File("kept.png")), "old picture");
    EXPECT_EQ(disk.LeftBesides("kept.png"), "");
}

}  // namespace

// The pictures tool as a user runs it: what it cannot read, make or write ends it with one line
// naming the file, its outputs whole or as they were, and no scratch folder left behind.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FullDisk.h"
#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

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
    // Runs the tool in this folder, its temporary files in Temporary(); a run that goes on
    // for a minute is stopped, and counts as not exiting.
    Outcome Run(const std::string& arguments) const {
        const std::string said = File("said.txt");
        const int status = std::system(("cd " + path_.string() +
                                        " && TMPDIR=" + Temporary().string() + " timeout 60 " +
                                        PICTURES_TOOL + " " + arguments + " > /dev/null 2> " + said)
                                           .c_str());
        Outcome outcome;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 124) outcome.status = WEXITSTATUS(status);
        std::istringstream lines(ReadAll(said));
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
    EXPECT_EQ(ReadAll(folder.File("chart.png")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(folder.ScratchLeft(), "");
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
    EXPECT_EQ(ReadAll(disk.File("kept.png")), "old picture");
    EXPECT_EQ(disk.LeftBesides("kept.png"), "");
}

}  // namespace

// The table region and level texts: what the generator writes, the checker reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AsciiLevel.h"
#include "FullDisk.h"
#include "InputFile.h"
#include "ScratchFolder.h"
#include "TableFile.h"

namespace gen {
namespace {

using testing::AsciiLevel;

TEST(TableFileTest, RewritesOnlyTheRegionAndReadsItBack) {
    // AsciiLevel puts column 0 of a drawing in board column 1, so the row "#@$.#" becomes 012341
    // and then zeros: 0 empty, 1 wall, 2 player, 3 box, 4 goal. Twenty digits and seven tabs make
    // up the row that is searched for below. The goal counts differ, 1 and 2, so that entries read
    // back in the wrong order would show.
    const std::vector<TableEntry> entries = {
        {LevelText(AsciiLevel({"#####", "#@$.#", "#####"})), 1},
        {LevelText(AsciiLevel({"######", "#@$$ #", "#  ..#", "######"})), 2},
    };
    // The x after the begin marker stands for any further text on that line. The comparison of the
    // file's start below shows that it survives the rewrite.
    const std::string before =
        "// The table.\n#include \"VornLevels.h\"\n\n// BEGIN LEVEL TABLE x\n";
    const std::string after = "// END LEVEL TABLE\n\nvoid Loader() {}\n";
    const ScratchFolder folder;
    const std::string path = folder.Write("region.cpp", before + "old table\n" + after);

    // WriteRegion returns the error text, and an empty string means that the file was written.
    ASSERT_EQ(WriteRegion(path, TableRegion(entries)), "");
    std::string error;
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, before.size()), before);
    EXPECT_EQ(text->substr(text->size() - after.size()), after);
    // One map row per line.
    EXPECT_NE(text->find("\n        \"01234100000000000000\\t\\t\\t\\t\\t\\t\\t\"\n"),
              std::string::npos);

    const auto read = ReadTable(path, error);
    ASSERT_TRUE(read) << error;
    // The sizes must agree before the loop, which indexes both lists by the same i.
    ASSERT_EQ(read->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); i++) {
        EXPECT_EQ((*read)[i].text, entries[i].text);
        EXPECT_EQ((*read)[i].goalCount, entries[i].goalCount);
    }
}

// Each refusal names the file, and writing the region leaves the file as it was.
TEST(TableFileTest, RefusesWhatItCannotRead) {
    const std::vector<std::string> rows = {"#####", "#@$.#", "#####"};
    const std::string level = LevelText(AsciiLevel(rows));
    // This entry is well formed, so the reader gets past it and the bad count after it is reported
    // for level 2.
    const std::string goodEntry = "{\"" + level + "\", 1},\n";
    struct Case {
        const char* name;
        std::string path;
        std::string errorSays;
    };
    const ScratchFolder folder;
    const std::string unmarked = folder.Write("unmarked.cpp", "// BEGIN LEVEL TABLE\nno end\n");
    // The count has twenty nines, more than even an unsigned 64-bit number holds (about 1.8e19),
    // so converting it has to fail with an error instead of wrapping round.
    const std::string longCount =
        folder.Write("long-count.cpp", "// BEGIN LEVEL TABLE\n" + goodEntry + "{\"" + level +
                                           "\", 99999999999999999999},\n// END LEVEL TABLE\n");
    // /dev/zero never comes to an end, so it has to be refused for its kind before anything tries
    // to read it whole.
    const Case cases[] = {
        {"no end marker", unmarked, unmarked + " has no level table markers"},
        {"a device", "/dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {"a folder", folder.Path(), "cannot read " + folder.Path() + ": it is a folder"},
        {"a goal count too long for any level", longCount,
         longCount + ": the goal count 99999999999999999999 of level 2 does not fit the table's "
                     "entry"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(ReadTable(row.path, error));
        EXPECT_EQ(error, row.errorSays);
    }
    EXPECT_EQ(WriteRegion(unmarked, "table\n"), unmarked + " has no level table markers");
    EXPECT_EQ(WriteRegion("/dev/zero", "table\n"),
              "cannot read /dev/zero: it is not a regular file");
}

// The solutions stand for the table: when the table cannot be written, they are not either, and
// the table's failure is the one told; when it is written, they follow, and a failure of theirs
// is told.
TEST(TableFileTest, WritesTheSolutionsOnlyOnceTheTableIsWritten) {
    const ScratchFolder folder;
    const std::vector<TableEntry> entries = {
        {LevelText(AsciiLevel({"#####", "#@$.#", "#####"})), 1}};
    const std::string table = "// BEGIN LEVEL TABLE\nold table\n// END LEVEL TABLE\n";
    // Written once, outside the loop, so that the check at the end of each row would notice a
    // change made by any row up to then.
    const std::string unmarked = folder.Write("unmarked.cpp", "no markers\n");
    struct Case {
        const char* name;
        std::string tablePath, solutionsPath;
        std::string error;
        const char* solutionsAfter;  // nullptr: the solutions path holds a folder
    };
    // In the last row the table is good and only the solutions fail, so the new table stays in
    // place although an error is returned.
    const Case cases[] = {
        {"both written", folder.Path() + "/table.cpp", folder.Path() + "/solutions.txt", "",
         "rr\n"},
        {"the table refused", unmarked, folder.Path() + "/solutions.txt",
         unmarked + " has no level table markers", "old\n"},
        {"the solutions refused", folder.Path() + "/table.cpp", folder.Path() + "/folder",
         "cannot write " + folder.Path() + "/folder: Is a directory", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from the old contents again, since the row before may have replaced
        // them. The folder is there to make a solutions path that cannot be written as a file.
        folder.Write("table.cpp", table);
        folder.Write("solutions.txt", "old\n");
        std::filesystem::create_directories(folder.Path() + "/folder");
        // The text "rr" is only there to be found again in the file: a single push to the right
        // already solves this level.
        EXPECT_EQ(WriteTableAndSolutions(row.tablePath, entries, row.solutionsPath, {"rr"}),
                  row.error);
        std::string error;
        if (row.tablePath != unmarked) {
            // ReadInputFile returns an optional, and an empty one equals no string, so a failed
            // read fails the comparison too.
            EXPECT_EQ(tools::ReadInputFile(row.tablePath, error),
                      "// BEGIN LEVEL TABLE\n" + TableRegion(entries) + "// END LEVEL TABLE\n");
        }
        if (row.solutionsAfter != nullptr) {
            EXPECT_EQ(tools::ReadInputFile(row.solutionsPath, error), row.solutionsAfter);
        }
        EXPECT_EQ(tools::ReadInputFile(unmarked, error), "no markers\n");
    }
}

TEST(TableFileTest, AFullDiskLeavesTheFileAsItWas) {
    const FullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    // The file has content after the end marker as well, so a write cut short would lose text that
    // is not part of the region.
    const std::string file =
        "// BEGIN LEVEL TABLE\nold table\n// END LEVEL TABLE\n" + std::string(6000, '/') + "\n";
    disk.Write("table.cpp", file);
    disk.Fill();
    // Forty-four entries make a region far longer than the one line it replaces, so the new
    // content needs room that the filled disk does not have.
    const std::vector<TableEntry> entries(44,
                                          {LevelText(AsciiLevel({"#####", "#@$.#", "#####"})), 1});
    EXPECT_EQ(WriteRegion(disk.File("table.cpp"), TableRegion(entries)),
              "cannot write " + disk.File("table.cpp") + ": No space left on device");
    std::string error;
    EXPECT_EQ(tools::ReadInputFile(disk.File("table.cpp"), error), file);
    // A partly written copy left under another name would show up here.
    EXPECT_EQ(disk.LeftBesides("table.cpp"), "");
}

TEST(LevelTextTest, ParsesOnlyTheTableLayout) {
    const std::vector<std::string> rows = {"#####", "#@$.#", "#####"};
    const std::string good = LevelText(AsciiLevel(rows));
    std::string error;
    const auto level = ParseLevelText(good, error);
    ASSERT_TRUE(level) << error;
    // The round trip has to give the same text, character for character.
    EXPECT_EQ(LevelText(*level), good);

    struct Case {
        const char* name;
        std::string text;
    };
    // Each copy differs from the good text in one character, so only the rule named in its case
    // can refuse it.
    std::string badDigit = good, noTab = good, twoPlayers = good;
    badDigit[5] = '5';
    // A row's digits take up indexes 0 to 19, so index 20 is the first tab after the top row.
    noTab[20] = '0';
    // Row 5, column 5 lies outside the drawn map, which covers rows 1 to 3, so this adds a second
    // player to the one at row 2, column 2.
    twoPlayers[kLevelRowStride * 5 + 5] = '2';
    const Case cases[] = {
        {"short", good.substr(1)},
        {"a digit past 4", badDigit},
        {"a digit between rows", noTab},
        {"two players", twoPlayers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseLevelText(c.text, error));
    }
}

}  // namespace
}  // namespace gen

// The table region and level texts: what the generator writes, the checker reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AsciiLevel.h"
#include "TableFile.h"

namespace gen {
namespace {

using testing::AsciiLevel;

// Tests that a table written into a marked file reads back unchanged, that a file lacking a marker
// is refused, and that level texts parse only in the exact layout. The helper puts a text into the
// test directory and returns its path for the table functions to work on. It writes in binary mode
// so that newlines stay as given, and its unnamed stream closes at the end of the statement,
// before the file is used.
std::string WriteTemporary(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(TableFileTest, RewritesOnlyTheRegionAndReadsItBack) {
    // The row "#@$.#" becomes 12341 after one empty column, and fourteen zeros fill it up to the
    // 20 digits looked for below. The two entries differ in map and goal count, so a mix-up would
    // show.
    const std::vector<TableEntry> entries = {
        {LevelText(AsciiLevel({"#####", "#@$.#", "#####"})), 1},
        {LevelText(AsciiLevel({"######", "#@$$ #", "#  ..#", "######"})), 2},
    };
    // The extra "x" checks that a marker line is recognised by its start alone and is kept whole.
    const std::string before =
        "// The table.\n#include \"VornLevels.h\"\n\n// BEGIN LEVEL TABLE x\n";
    const std::string after = "// END LEVEL TABLE\n\nvoid Loader() {}\n";
    const std::string path = WriteTemporary("region.cpp", before + "old table\n" + after);

    ASSERT_EQ(WriteRegion(path, TableRegion(entries)), "");
    const std::optional<std::string> text = ReadFile(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, before.size()), before);
    EXPECT_EQ(text->substr(text->size() - after.size()), after);
    // One map row per line.
    EXPECT_NE(text->find("\n        \"01234100000000000000\\t\\t\\t\\t\\t\\t\\t\"\n"),
              std::string::npos);

    std::string error;
    const auto read = ReadTable(path, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); i++) {
        EXPECT_EQ((*read)[i].text, entries[i].text);
        EXPECT_EQ((*read)[i].goalCount, entries[i].goalCount);
    }
}

TEST(TableFileTest, RefusesAFileWithoutMarkers) {
    // The begin marker alone is not enough: with no end marker there is no region to replace or
    // read.
    const std::string path = WriteTemporary("unmarked.cpp", "// BEGIN LEVEL TABLE\nno end\n");
    EXPECT_NE(WriteRegion(path, "table\n"), "");
    std::string error;
    EXPECT_FALSE(ReadTable(path, error));
    EXPECT_NE(error, "");
}

TEST(LevelTextTest, ParsesOnlyTheTableLayout) {
    const std::string good = LevelText(AsciiLevel({"#####", "#@$.#", "#####"}));
    std::string error;
    const auto level = ParseLevelText(good, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(LevelText(*level), good);

    struct Case {
        const char* name;
        std::string text;
    };
    // Each copy departs from the good text in a single place, so each refusal has one cause.
    std::string badDigit = good, noTab = good, twoPlayers = good;
    badDigit[5] = '5';
    // Index 20 is the first character after the 20 digits of the top row, where a tab belongs.
    noTab[20] = '0';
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

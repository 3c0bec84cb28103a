// The plain-text notation: the exact text written, what reading accepts and refuses, the round
// trip of every level of the table with its solution, and the committed export of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "SolutionFile.h"
#include "TinyBoard.h"
#include "VornLevels.h"

namespace {

using solver::NotatedLevel;

TEST(Notation, WritesCroppedMapsWithOriginAndLurdSolution) {
    const std::optional<solver::Board> corridor =
        solver::BoardFromRows({"  ####", "###  #", "#@$ .#", "######"}, 3, 2);
    const std::optional<solver::Board> onGoals =
        solver::BoardFromRows({"#####", "#+*$#", "#  .#", "#####"}, 0, 0);
    ASSERT_TRUE(corridor && onGoals);
    const std::string text = solver::ExportLevels({
        {"Kestrolan 1", *corridor, "rr"},
        {"Kestrolan 2", *onGoals, ""},
    });
    EXPECT_EQ(text,
              "Kestrolan 1\n"
              "  ####\n"
              "###  #\n"
              "#@$ .#\n"
              "######\n"
              "Origin: 3 2\n"
              "Solution: RR\n"
              "\n"
              "Kestrolan 2\n"
              "#####\n"
              "#+*$#\n"
              "#  .#\n"
              "#####\n"
              "Origin: 0 0\n");
}

TEST(Notation, ReadsWhatOtherProgramsWrite) {
    std::string error;
    const auto levels = solver::ImportLevels(
        "A collection's own comment\r\n"
        "\r\n"
        "Title: First\r\n"
        "#####\r\n"
        "#@$.#   \r\n"
        "#####\r\n"
        "Author: someone\r\n"
        "Solution: R\r\n"
        "\n\n"
        "Second\n"
        "#######\n"
        "#@-$-.#\n"
        "#######\n",
        error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[0].title, "First");
    EXPECT_EQ((*levels)[0].solution, "r");
    // Without an origin the map is centred on the grid.
    EXPECT_EQ((*levels)[0].board, *solver::BoardFromRows({"#####", "#@$.#", "#####"}, 7, 8));
    EXPECT_EQ((*levels)[1].title, "Second");
    EXPECT_EQ((*levels)[1].board, *solver::BoardFromRows({"#######", "#@ $ .#", "#######"}, 6, 8));
}

// A map is placed where its origin puts it, up to the grid's last column and row, and refused
// naming the level where it cannot be placed.
TEST(Notation, PlacesMapsOnTheGridOrRefusesThemNamingTheLevel) {
    struct Case {
        const char* text;
        const char* errorSays;  // nullptr: read, the 5 x 3 map at (x, y)
        int x = 0, y = 0;
    };
    const Case cases[] = {
        {"Top left\n#####\n#@$.#\n#####\nOrigin: 0 0\n", nullptr, 0, 0},
        {"Bottom right\n#####\n#@$.#\n#####\nOrigin: 15 17\n", nullptr, 15, 17},
        {"Two players\n#####\n#@$@#\n#.  #\n#####\n", "\"Two players\""},
        {"No player\n#####\n# $.#\n#####\n", "\"No player\""},
        {"Too wide\n######################\n#@$.                 #\n######################\n",
         "\"Too wide\""},
        {"Off the grid\n#####\n#@$.#\n#####\nOrigin: 16 0\n",
         "\"Off the grid\" has the origin 16 0"},
        {"Below the grid\n#####\n#@$.#\n#####\nOrigin: 0 18\n",
         "\"Below the grid\" has the origin 0 18"},
        {"Before the grid\n#####\n#@$.#\n#####\nOrigin: -1 4\n",
         "\"Before the grid\" has the origin -1 4"},
        // Far enough that adding a column to it would overflow an int.
        {"Far off\n#####\n#@$.#\n#####\nOrigin: 2147483647 2147483647\n",
         "\"Far off\" has the origin 2147483647 2147483647"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        std::string error;
        const auto levels = solver::ImportLevels(row.text, error);
        if (row.errorSays == nullptr) {
            ASSERT_TRUE(levels) << error;
            ASSERT_EQ(levels->size(), 1u);
            EXPECT_EQ(levels->front().board,
                      *solver::BoardFromRows({"#####", "#@$.#", "#####"}, row.x, row.y));
        } else {
            EXPECT_FALSE(levels);
            EXPECT_NE(error.find(row.errorSays), std::string::npos) << error;
        }
    }
}

// A map row with a character that is no sign of the notation is refused, naming the line and
// the character, wherever the row stands in the map: never read as a map one row shorter.
TEST(Notation, RefusesAMapRowWithACharacterItDoesNotKnow) {
    struct Case {
        const char* name;
        const char* text;
        const char* errorIs;
    };
    const Case cases[] = {
        {"a letter inside", "Title\n#####\n#@$.#\n# x #\n#####\n",
         "line 4: a map row holds 'x', which is no sign of the notation"},
        {"a no-break space", "Title\n#####\n#@$.#\n#\xc2\xa0  #\n#####\n",
         "line 4: a map row holds U+00A0, which is no sign of the notation"},
        {"a byte of no character", "Title\n#####\n#@$.#\n#\xff  #\n#####\n",
         "line 4: a map row holds the byte 0xff, which is no sign of the notation"},
        {"a tab before the first row", "Title\n\t#####\n #@$.#\n #####\n",
         "line 2: a map row holds U+0009, which is no sign of the notation"},
        {"a row of letters between rows", "\nTitle\n#####\n#@$.#\nxx\n#####\n",
         "line 5: a map row holds 'x', which is no sign of the notation"},
        {"in the second level", "One\n#####\n#@$.#\n#####\n\nTwo\n#####\n#@$.#x\n#####\n",
         "line 8: a map row holds 'x', which is no sign of the notation"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(solver::ImportLevels(row.text, error));
        EXPECT_EQ(error, row.errorIs);
    }
}

std::string SourceFile(const std::string& name) {
    const char* source = std::getenv("KESTROLAN_SOURCE_DIR");
    return std::string(source ? source : ".") + "/" + name;
}

// The table's levels with their shipped solutions, as the export names them.
std::vector<NotatedLevel> ShippedLevels() {
    std::string error;
    const std::vector<std::string> shipped =
        solver::ReadSolutions(SourceFile("levels/solutions.txt"), error)
            .value_or(std::vector<std::string>{});
    EXPECT_EQ(error, "");
    std::vector<NotatedLevel> levels;
    for (int number = 1; number <= kLevelCount; number++) {
        SCOPED_TRACE(number);
        const std::optional<solver::Board> board =
            solver::BoardFromLevelText(kLevelTable[number - 1].text);
        EXPECT_TRUE(board);
        if (!board) continue;
        EXPECT_EQ(solver::LevelTextFromBoard(*board), kLevelTable[number - 1].text);
        const std::string solution =
            number <= static_cast<int>(shipped.size()) ? shipped[number - 1] : "";
        levels.push_back({"Kestrolan " + std::to_string(number), *board, solution});
    }
    return levels;
}

TEST(Notation, TheCommittedExportHoldsTheTableAndItsShippedSolutions) {
    std::ifstream in(SourceFile("levels/kestrolan-levels.txt"));
    ASSERT_TRUE(in) << "no levels/kestrolan-levels.txt: make levels-export writes it";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto read = solver::ImportLevels(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, ShippedLevels()) << "the export is out of date: make levels-export";
}

TEST(Notation, EveryLevelOfTheTableSurvivesTheRoundTrip) {
    std::vector<NotatedLevel> levels = ShippedLevels();
    // Boxes and the player on goals, which the table never starts with.
    levels.push_back({"On goals", TinyBoard({"######", "# $+*#", "#    #", "######"}), "dllur"});

    std::string error;
    const auto read = solver::ImportLevels(solver::ExportLevels(levels), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, levels);
}

}  // namespace

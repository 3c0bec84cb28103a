// The command-line tool's files: the solutions it writes replay on their levels, and its export
// read back gives the same solutions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Board.h"
#include "ProgramFolder.h"
#include "SolutionFile.h"
#include "VornLevels.h"

namespace {

int RunTool(const std::string& arguments) {
    return std::system((std::string(SOLVER_TOOL) + " " + arguments + " > /dev/null").c_str());
}

TEST(Tool, WrittenSolutionsReplayAndSurviveExport) {
    const ProgramFolder folder;
    const std::string written = folder.File("written.txt").string();
    const std::string exported = folder.File("levels.txt").string();
    const std::string reread = folder.File("reread.txt").string();
    // No shipped solutions, so every level searched gets the tool's own.
    ASSERT_EQ(RunTool("--levels 1-3 --time 2 --solutions " + folder.File("none.txt").string() +
                      " --write " + written + " --export " + exported),
              0);
    ASSERT_EQ(RunTool("--from " + exported + " --no-search --write " + reread), 0);

    const std::vector<std::string> solutions = solver::ReadSolutions(written);
    ASSERT_EQ(solutions.size(), static_cast<size_t>(kLevelCount));
    for (int number = 1; number <= 3; number++) {
        SCOPED_TRACE(number);
        const std::optional<solver::Board> board =
            solver::BoardFromLevelText(kLevelTable[number - 1].text);
        ASSERT_TRUE(board);
        EXPECT_TRUE(solver::IsValidSolution(*board, solutions[number - 1]));
    }
    EXPECT_EQ(solver::ReadSolutions(reread), solutions);
}

TEST(Tool, RefusesBadOptions) {
    for (const char* arguments :
         {"--levels 0", "--levels 3-2", "--mode slow", "--time -1", "--frobnicate 1"}) {
        SCOPED_TRACE(arguments);
        EXPECT_NE(RunTool(std::string(arguments) + " 2> /dev/null"), 0);
    }
}

}  // namespace

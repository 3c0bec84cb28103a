// The command-line tool's files: the solutions it writes replay on their levels and replace only
// worse ones, and its export read back gives the same solutions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "Notation.h"
#include "ProgramFolder.h"
#include "SolutionFile.h"

namespace {

int RunTool(const std::string& arguments) {
    return std::system((std::string(SOLVER_TOOL) + " " + arguments + " > /dev/null").c_str());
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
    ASSERT_EQ(RunTool("--from " + path("levels.txt") + " --time 2 --write " + path("written.txt") +
                      " --export " + path("exported.txt")),
              0);
    ASSERT_EQ(
        RunTool("--from " + path("exported.txt") + " --no-search --write " + path("reread.txt")),
        0);

    std::string error;
    const auto boards = solver::ImportLevels(levels, error);
    ASSERT_TRUE(boards) << error;
    const std::vector<std::string> written = solver::ReadSolutions(path("written.txt"));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "rrr");
    EXPECT_TRUE(solver::IsValidSolution((*boards)[1].board, written[1])) << written[1];
    EXPECT_EQ(solver::ReadSolutions(path("reread.txt")), written);
}

TEST(Tool, RefusesBadOptions) {
    for (const char* arguments :
         {"--levels 0", "--levels 3-2", "--mode slow", "--time -1", "--frobnicate 1"}) {
        SCOPED_TRACE(arguments);
        EXPECT_NE(RunTool(std::string(arguments) + " 2> /dev/null"), 0);
    }
}

TEST(Tool, ALevelFileItCannotUseGetsOneLineNamingTheLevel) {
    const ProgramFolder folder;
    folder.Write("far.txt", "Far off\n#####\n#@$.#\n#####\nOrigin: 2147483647 3\n");
    const std::string said = folder.File("said.txt").string();
    const int status = RunTool("--from " + folder.File("far.txt").string() + " 2> " + said);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(folder.Read("said.txt"), "kestrolan-solver: " + folder.File("far.txt").string() +
                                           ": level \"Far off\" has the origin 2147483647 3, "
                                           "which puts its 5 x 3 map off the 20 x 20 grid\n");
}

}  // namespace

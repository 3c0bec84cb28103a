// The generator's command line as a user runs it: an input it cannot read ends it with one line
// naming the file, and a command line it cannot follow with one line and status 2.
#include <gtest/gtest.h>

#include <string>

#include "FileContent.h"
#include "ScratchFolder.h"
#include "ToolRun.h"

namespace {

struct Outcome {
    int status = -1;      // the exit status, -1 when the tool did not exit
    std::string said;     // its standard error
    std::string printed;  // its standard output
};

Outcome RunGenerator(const ScratchFolder& scratch, const std::string& arguments) {
    const std::string printed = scratch.Path() + "/out.txt";
    const ToolRun run =
        RunThroughShell(GENERATOR_TOOL, arguments, scratch.Path() + "/said.txt", "> " + printed);
    return {run.status, run.said, FileContent(printed)};
}

TEST(GeneratorToolTest, AnInputItCannotReadGetsOneLineNamingIt) {
    const ScratchFolder scratch;
    const std::string& folder = scratch.Path();
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"--table /dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {"--solutions /dev/zero", "cannot read /dev/zero: it is not a regular file"},
        {"--solutions " + folder, "cannot read " + folder + ": it is a folder"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const Outcome outcome = RunGenerator(scratch, "--check " + row.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.said, row.said + "\n");
    }
}

// A seed is read whole, as a number from 0 up; anything else gets one line naming it. Each run
// checks an unreadable table, so that a seed taken by mistake ends it at once, with status 1.
TEST(GeneratorToolTest, ASeedItCannotTakeWholeGetsOneLine) {
    const ScratchFolder scratch;
    for (const char* seed :
         {"abc", "1x", "-1", "+1", " 1", "", "99999999999999999999999", "18446744073709551616"}) {
        SCOPED_TRACE(seed);
        const Outcome outcome =
            RunGenerator(scratch, std::string("--check --table /dev/zero --seed '") + seed + "'");
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.said, std::string("kestrolan-generator: bad value \"") + seed +
                                    "\" for --seed, which takes a whole number from 0 to "
                                    "18446744073709551615\n");
    }
    const Outcome largest =
        RunGenerator(scratch, "--check --table /dev/zero --seed 18446744073709551615");
    EXPECT_EQ(largest.status, 1) << largest.said;
}

TEST(GeneratorToolTest, HelpListsEveryOptionAndAMistakeGetsIt) {
    const ScratchFolder scratch;
    const Outcome help = RunGenerator(scratch, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--seed", "--table", "--solutions", "--check", "--figures"}) {
        EXPECT_NE(help.printed.find(option), std::string::npos) << option;
    }
    for (const char* arguments : {"--frobnicate", "--check extra", "--table"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = RunGenerator(scratch, arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.said.rfind("kestrolan-generator: ", 0), 0u) << outcome.said;
        EXPECT_NE(outcome.said.find("--figures <FILE>"), std::string::npos) << outcome.said;
    }
}

}  // namespace

// The generator's command line as a user runs it: an input it cannot read ends it with one line
// naming the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ScratchFolder.h"

namespace {

TEST(GeneratorToolTest, AnInputItCannotReadGetsOneLineNamingIt) {
    const ScratchFolder scratch;
    const std::string& folder = scratch.Path();
    const std::string said = folder + "/said.txt";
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
        const int status = std::system(
            (std::string(GENERATOR_TOOL) + " --check " + row.arguments + " > /dev/null 2> " + said)
                .c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ostringstream text;
        text << std::ifstream(said).rdbuf();
        EXPECT_EQ(text.str(), row.said + "\n");
    }
}

}  // namespace

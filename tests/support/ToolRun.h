// Running a tool through the shell as a user does, for the tools' tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "FileContent.h"

struct ToolRun {
    int status = -1;   // the exit status, -1 when the tool did not exit
    std::string said;  // its standard error
};

// Runs `command` (the tool, after what the shell is to do first) with `arguments`, its standard
// error into the file `said`, and its standard output where `output` says: "> FILE" or
// "| COMMAND". The shell reads the arguments: a path with a space or a quote needs quoting.
inline ToolRun RunThroughShell(const std::string& command, const std::string& arguments,
                               const std::string& said, const std::string& output) {
    const int status =
        std::system((command + " " + arguments + " 2> " + said + " " + output).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContent(said)};
}

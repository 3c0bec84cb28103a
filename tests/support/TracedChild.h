// A child process run under ptrace and stopped at each of its system calls, so that a test can
// act in between, as another process racing it would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One stop of the traced child: the entry into a system call, with its arguments, or the exit
// from it, with its result.
struct SystemCallStop {
    pid_t child;
    bool entry;
    long number;  // the call's number on this machine (__NR_openat …), at entries and exits
    uint64_t arguments[6];
    int64_t result;  // at exits
};

// Runs `body` in a forked child that calls `atStop` in this process at each stop, the child
// waiting meanwhile, and returns the child's wait status once it has ended (it ends with status
// 0 after `body`); nothing when this system lets no process trace another in this way (an
// emulator, a kernel older than 5.3). `body` runs in a copy of this process: what it changes
// stays there.
std::optional<int> RunTraced(const std::function<void()>& body,
                             const std::function<void(const SystemCallStop&)>& atStop);

// The text at `address` in the memory of `child`, up to its terminating zero.
std::string ChildString(pid_t child, uint64_t address);

// Which argument of the system call `number` holds the flags of an open (open, openat): the one
// after the path; -1 for any other call.
int OpenFlagsArgument(long number);

// The path and the flags that a stop at the entry of open or openat passes; false for any other.
bool OpenArguments(const SystemCallStop& stop, std::string& path, int& flags);

// A child process run under ptrace and stopped at each of its system calls.
#include "TracedChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Returns the raw wait status, to be taken apart with WIFEXITED and its kin, or nullopt when
// tracing could not be set up or failed. The child is a fork, so what body changes in memory is
// not seen by the caller.
std::optional<int> RunTraced(const std::function<void()>& body,
                             const std::function<void(const SystemCallStop&)>& atStop) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
        // Holds the child until the parent has set its options, so that no system call of body
        // goes unseen.
        raise(SIGSTOP);
        body();
        _exit(0);
    }
    int status = 0;
    // TRACESYSGOOD sets bit 0x80 in the signal of a system call stop, which tells it from a real
    // SIGTRAP. EXITKILL ends the child if the tracer dies.
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return std::nullopt;
    }
    long number = -1;
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0) break;
        signal = 0;
        if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // Kept for the next PTRACE_SYSCALL, which delivers it; otherwise the child would never
            // receive its signal.
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        // An exit stop does not report which call it ends, so the number is carried over from the
        // entry before it.
        SystemCallStop stop{child, info.op == PTRACE_SYSCALL_INFO_ENTRY, number, {}, 0};
        if (stop.entry) {
            stop.number = number = static_cast<long>(info.entry.nr);
            for (int i = 0; i < 6; i++) stop.arguments[i] = info.entry.args[i];
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            stop.result = info.exit.rval;
        } else {
            continue;
        }
        atStop(stop);
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) waitpid(child, &status, 0);
    // 125 is the child's own sign that PTRACE_TRACEME failed, so a body must not exit with it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125) return std::nullopt;
    return status;
}

std::string ChildString(pid_t child, uint64_t address) {
    const int memory = open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDONLY);
    if (memory < 0) return "";
    std::string text;
    char c;
    // Reads single bytes, so a string that ends just before unreadable memory still comes back
    // whole.
    while (pread(memory, &c, 1, static_cast<off_t>(address + text.size())) == 1 && c != '\0') {
        text += c;
    }
    close(memory);
    return text;
}

int OpenFlagsArgument(long number) {
#ifdef __NR_open
    if (number == __NR_open) return 1;
#endif
    return number == __NR_openat ? 2 : -1;
}

bool OpenArguments(const SystemCallStop& stop, std::string& path, int& flags) {
    const int at = OpenFlagsArgument(stop.number);
    if (!stop.entry || at < 0) return false;
    // The path is the argument just before the flags: 0 for open, 1 for openat, which takes a
    // directory first.
    path = ChildString(stop.child, stop.arguments[at - 1]);
    flags = static_cast<int>(stop.arguments[at]);
    return true;
}

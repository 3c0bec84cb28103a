// The tools' output files: a regular file is replaced whole, anything else is written in place,
// and an interrupt while a file is replaced leaves the file whole and no new copy behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FileContent.h"
#include "OutputFile.h"
#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// What stands at "out" before the write: nothing, or a file of some kind, at that name or behind
// a link "out" to "target".
enum class Kind { kNothing, kRegular, kPipe, kDevice };
struct Target {
    const char* name;
    Kind kind;
    bool linked;
};

// Makes the target of `row` in `folder`; false when this machine cannot (a device needs root
// and a file system that lets it be opened).
bool Make(const std::string& folder, const Target& row) {
    const std::string file = folder + (row.linked ? "/target" : "/out");
    if (row.linked) fs::create_symlink("target", folder + "/out");
    switch (row.kind) {
        case Kind::kNothing:
            return true;
        case Kind::kRegular:
            std::ofstream(file) << "old content\n";
            return true;
        case Kind::kPipe:
            return mkfifo(file.c_str(), 0600) == 0;
        case Kind::kDevice: {
            // The null device's numbers, on a node of the test's own.
            if (mknod(file.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return false;
            const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) close(fd);
            return fd >= 0;
        }
    }
    return false;
}

TEST(OutputFileTest, ReplacesARegularFileAndWritesAnythingElseInPlace) {
    const Target targets[] = {
        {"nothing yet", Kind::kNothing, false},
        {"a regular file", Kind::kRegular, false},
        {"a link to a regular file", Kind::kRegular, true},
        {"a named pipe", Kind::kPipe, false},
        {"a link to a named pipe", Kind::kPipe, true},
        {"a device", Kind::kDevice, false},
        {"a link to a device", Kind::kDevice, true},
    };
    const std::string content = "new content\n";
    for (const Target& row : targets) {
        SCOPED_TRACE(row.name);
        const ScratchFolder folder;
        if (!Make(folder.Path(), row)) {
            std::printf("not tried with %s: only root makes one that opens\n", row.name);
            continue;
        }
        const std::string out = folder.Path() + "/out";
        const std::string file = folder.Path() + (row.linked ? "/target" : "/out");
        // A reader that does not wait for the writer; the pipe's buffer holds the content.
        const int reader =
            row.kind == Kind::kPipe ? open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        EXPECT_EQ(tools::WriteOutputFile(out, content), "");

        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        switch (row.kind) {
            case Kind::kNothing:
            case Kind::kRegular:
                EXPECT_TRUE(S_ISREG(info.st_mode));
                EXPECT_EQ(FileContent(file), content);
                break;
            case Kind::kPipe: {
                EXPECT_TRUE(S_ISFIFO(info.st_mode));
                char got[64] = {};
                EXPECT_EQ(read(reader, got, sizeof got), static_cast<ssize_t>(content.size()));
                EXPECT_EQ(got, content);
                close(reader);
                break;
            }
            case Kind::kDevice:
                EXPECT_TRUE(S_ISCHR(info.st_mode));
                break;
        }
        EXPECT_EQ(fs::is_symlink(out), row.linked);
        EXPECT_EQ(NamesBesides(folder.Path(), {"out", "target"}), "");
    }
}

// Starts the tests' writer with `mode` as a terminal starts a program: SIGINT and SIGTERM end it
// unless it says otherwise.
pid_t StartWriter(const char* mode, const std::string& out, size_t bytes) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string size = std::to_string(bytes);
    char* const arguments[] = {const_cast<char*>(WRITER), const_cast<char*>(mode),
                               const_cast<char*>(out.c_str()), const_cast<char*>(size.c_str()),
                               nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, WRITER, nullptr, &attributes, arguments, environ), 0);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// An interrupt that comes once the new copy exists removes it at once, without waiting for the
// write, whether it comes after the copy is named to the handler or before, while the handler
// cannot yet know it: the old file stays as it was, and a file that was not there is not made.
TEST(OutputFileTest, AnInterruptOnceTheCopyIsMadeRemovesItAndKeepsTheOldFile) {
    for (const char* moment : {"after-naming", "before-naming"}) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(moment) + (existed ? ", a file to replace" : ", no file yet"));
            const ScratchFolder folder;
            const std::string out = folder.Path() + "/out";
            if (existed) std::ofstream(out) << "old content\n";
            const pid_t writer = StartWriter(moment, out, 1 << 20);
            ASSERT_GT(writer, 0);
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
            EXPECT_EQ(fs::exists(out), existed);
            if (existed) {
                EXPECT_EQ(FileContent(out), "old content\n");
            }
            EXPECT_EQ(NamesBesides(folder.Path(), {"out"}), "");
        }
    }
}

// Each round interrupts a writer that replaces its file over and over, at a moment a little later
// than the round before: almost every moment falls while a new copy is being written.
TEST(OutputFileTest, AnInterruptWhileReplacingLeavesTheFileWholeAndNoCopy) {
    const ScratchFolder folder;
    const std::string out = folder.Path() + "/out";
    constexpr size_t kBytes = 1 << 20;
    for (int round = 0; round < 20; round++) {
        const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + strsignal(signal));
        fs::remove(out);
        const pid_t writer = StartWriter("again", out, kBytes);
        ASSERT_GT(writer, 0);
        // The first file whole, however slow the machine; a writer that stops is a failure.
        int status = 0;
        std::error_code error;
        while (fs::file_size(out, error) != kBytes) {
            ASSERT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the writer stopped";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        ASSERT_EQ(kill(writer, signal), 0);
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(fs::file_size(out), kBytes);
        EXPECT_EQ(NamesBesides(folder.Path(), {"out"}), "");
    }
}

}  // namespace

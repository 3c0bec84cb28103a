// Replacing a whole file: its content, its permission bits, a link at its name, other writers,
// leftovers, and failures that name what refused; moving one aside; reading one within a bound;
// and taking turns at one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "File.h"
#include "PermissionBits.h"
#include "ProgramFolder.h"
#include "TracedChild.h"

namespace fs = std::filesystem;

namespace {

// Follows a link to the file it leads to, as stat does. The structure starts zeroed, so a file
// that stat cannot reach gives mode 0, which matches none of the modes the tests expect.
mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
    // becomes 0640, which compares directly with the octal modes in the table.
    return info.st_mode & 07777;
}

TEST(ReplaceFile, WritesTheWholeContentAndKeepsWhatTheFileWas) {
    ProgramFolder folder;
    // A file made as any program makes one: what a new file's mode must match.
    const fs::path made = folder.File("made");
    close(open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0664));
    fs::create_directory(folder.File("elsewhere"));

    const struct {
        const char* name;
        const char* old;  // null: no file there before
        mode_t oldMode;
        bool linked;  // the name is a link to a file in another folder
        mode_t umask;
    } cases[] = {
        {"a new file", nullptr, 0, false, 0022},
        {"a longer old file, private", "1 2 3 4 5 6 7 8 9 10 11 12 ", 0600, false, 0022},
        {"a file behind a link", "old", 0640, true, 0022},
        // Bits that the usual file-creation masks take from a new file stay on a replaced one.
        {"a file everyone may write, umask 022", "old", 0666, false, 0022},
        {"a file the group may write, umask 027", "old", 0664, false, 0027},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const fs::path name = folder.File(row.name);
        const fs::path target = row.linked ? folder.File("elsewhere") / row.name : name;
        if (row.old != nullptr) {
            folder.Write(target.lexically_relative(folder.Path()).string(), row.old);
            fs::permissions(target, static_cast<fs::perms>(row.oldMode));
        }
        if (row.linked) fs::create_symlink(target, name);

        const std::string bytes = "new content";
        const mode_t previous = umask(row.umask);
        const file_error error = replace_file(name.c_str(), bytes.data(), bytes.size());
        umask(previous);
        EXPECT_FALSE(error.Failed()) << error.Reason();
        EXPECT_EQ(ReadWholeFile(target), bytes);
        EXPECT_EQ(ModeOf(target), row.old ? row.oldMode : ModeOf(made) & ~row.umask);
        EXPECT_EQ(fs::is_symlink(name), row.linked);
        EXPECT_EQ(NewCopiesLeft(target.parent_path(), row.name), "");
    }
}

// Another process makes a file or a folder at the very name that the new copy is given, just
// before the copy is opened: it is left as it is, not written into or taken for the copy, and the
// target comes out whole, not torn.
TEST(ReplaceFile, WhatAppearsAtTheNewCopysNameIsLeftAlone) {
    const std::string others(200, 'x');
    const struct {
        const char* name;
        bool folder;  // else a file holding `others`
    } cases[] = {{"a file", false}, {"a folder", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        folder.Write("record", std::string(100, 'o'));
        const std::string bytes = "new content";
        std::string planted;
        const std::optional<int> status = RunTraced(
            [&] { replace_file(folder.File("record").c_str(), bytes.data(), bytes.size()); },
            [&](const SystemCallStop& stop) {
                std::string path;
                int flags = 0;
                if (!planted.empty() || !OpenArguments(stop, path, flags) || !(flags & O_CREAT))
                    return;
                planted = path;
                if (row.folder) {
                    fs::create_directory(planted);
                } else {
                    std::ofstream(planted, std::ios::binary) << others;
                }
            });
        if (!status) GTEST_SKIP() << "this system lets no test trace a child's system calls";
        ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        ASSERT_NE(planted, "") << "the new copy was never opened";
        EXPECT_EQ(folder.Read("record"), bytes);
        if (row.folder) {
            EXPECT_TRUE(fs::is_directory(planted));
            EXPECT_TRUE(fs::is_empty(planted));
        } else {
            EXPECT_EQ(ReadWholeFile(planted), others);
        }
    }
}

TEST(ReplaceFile, AFolderThatRefusesTheNewCopyIsNamedAndTheFileKept) {
    ProgramFolder folder;
    folder.Write("record", "old");
    // Without the write bit the folder's entries can still be looked up and read, but none can be
    // added, so a new copy beside the record cannot be made.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Declared outside the block so that the result outlives `bits`, which is gone by the time the
    // checks below run.
    file_error error;
    {
        PermissionBitsBind bits;
        // A privileged process passes over permission bits, and the replacement would then
        // succeed. The skip leaves the test at once.
        if (!bits.Binding()) GTEST_SKIP() << "permission bits cannot be made to bind here";
        error = replace_file(folder.File("record").c_str(), "new", 3);
    }
    EXPECT_EQ(error.code, EACCES);
    // The reason is the system's text for the code with the refusing folder in brackets. It names
    // the folder and not the record, because the folder's bits are what stand in the way.
    EXPECT_EQ(error.Reason(),
              std::string(std::strerror(EACCES)) + " (the folder " + folder.Path().string() + ")");
    EXPECT_EQ(folder.Read("record"), "old");
}

TEST(ReadRegularFile, ReadsUpToTheBoundAndTellsWhetherMoreWasThere) {
    ProgramFolder folder;
    const std::string big(300000, 'x');
    // The rows sit on both sides of the bound: 5 bytes with a bound of 5 is the whole file, 6
    // bytes leaves one unread. A bound of 0 reads nothing yet must still tell a file with content
    // from an empty one.
    const struct {
        size_t length;
        size_t most;
        bool more;
    } cases[] = {
        {0, 5, false},
        {4, 5, false},
        {5, 5, false},
        {6, 5, true},
        {5, 0, true},
        {0, 0, false},
        {big.size(), 200000, true},
        {big.size(), big.size(), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.length) + " bytes, bound " + std::to_string(row.most));
        folder.Write("file", big.substr(0, row.length));
        const file_read found = read_regular_file(folder.File("file").c_str(), row.most);
        // Stopping at the bound is no failure; `more` alone reports it.
        ASSERT_FALSE(found.Failed());
        EXPECT_EQ(found.bytes, big.substr(0, std::min(row.length, row.most)));
        EXPECT_EQ(found.more, row.more);
    }
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    ProgramFolder folder;
    folder.Write("target", "kept");
    fs::create_directory(folder.File("folder"));
    // No writer ever opens it: opening it to read without O_NONBLOCK would wait for ever.
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    fs::create_symlink(folder.File("target"), folder.File("link"));
    fs::create_symlink(folder.File("nowhere"), folder.File("dangling"));
    fs::create_symlink(folder.File("fifo"), folder.File("to-fifo"));
    const struct {
        const char* name;
        status_t code;
    } cases[] = {
        {"link", B_OK},
        {"folder", EISDIR},
        {"fifo", B_NOT_A_REGULAR_FILE},
        {"to-fifo", B_NOT_A_REGULAR_FILE},
        {"/dev/null", B_NOT_A_REGULAR_FILE},
        {"missing", ENOENT},
        {"dangling", ENOENT},
        {"target/below", ENOTDIR},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const fs::path path = row.name[0] == '/' ? fs::path(row.name) : folder.File(row.name);
        const file_read found = read_regular_file(path.c_str(), 64);
        EXPECT_EQ(found.error.code, row.code);
        EXPECT_EQ(found.bytes, row.code == B_OK ? "kept" : "");
    }
}

TEST(FolderLock, OneHolderAtATimeAndTheOthersWaitInVain) {
    ProgramFolder folder;
    const std::string record = folder.File("record").string();
    // Optional so that the lock can be let go in mid-test by reset(). A wait of 0 is enough while
    // nobody else holds it.
    std::optional<folder_lock> held(std::in_place, record.c_str(), std::chrono::milliseconds(0));
    ASSERT_FALSE(held->Error().Failed()) << held->Error().Reason();
    {
        // Locks belong to each opening of the folder: this one is another process's, in effect.
        const folder_lock waiting(record.c_str(), std::chrono::milliseconds(50));
        // The holder is in this same thread and cannot let go during the wait, so the 50 ms must
        // run out.
        EXPECT_EQ(waiting.Error().code, EWOULDBLOCK);
    }
    held.reset();
    // With no time to wait, this succeeds only if reset() has already released the lock.
    const folder_lock after(record.c_str(), std::chrono::milliseconds(0));
    EXPECT_FALSE(after.Error().Failed()) << after.Error().Reason();
}

// What a process killed while it replaced the file left: only the file's own new copies, once no
// process can still be writing them; never a player's file that merely looks like one.
TEST(ReplaceFile, RemovesOnlyItsOwnOldLeftoverCopies) {
    ProgramFolder folder;
    const struct {
        const char* name;
        bool folder;  // a folder, not a file
        bool old;     // last written two hours ago; else just now, as by a save still running
        bool removed;
    } cases[] = {
        {".record.new-Ab3dE9Qw12er", false, true, true},
        {".record.new-zzzzzzzzzzzz", false, true, true},
        {".record.new-Ab3dE9Qw12er0", false, true, false},
        {".record.new-Ab3dE9Qw12e", false, true, false},
        {".record.new-Ab3dE9Qw1_er", false, true, false},
        {".record.new-Ab3dE9Qw12ez", false, false, false},
        {".other.new-Ab3dE9Qw12er", false, true, false},
        {".record.new-Qw12erAb3dE9", true, true, false},
        {"record.new-Ab3dE9", false, true, false},
        {"record.new-backup", false, true, false},
        {"record.new-2Jan26", false, true, false},
        {"record.new", false, true, false},
    };
    for (const auto& row : cases) {
        if (row.folder) {
            fs::create_directory(folder.File(row.name));
        } else {
            folder.Write(row.name, "left");
        }
        if (row.old) {
            const timespec twoHoursAgo = {time(nullptr) - 2 * 3600, 0};
            const timespec times[2] = {twoHoursAgo, twoHoursAgo};
            ASSERT_EQ(utimensat(AT_FDCWD, folder.File(row.name).c_str(), times, 0), 0);
        }
    }
    const file_error error = replace_file(folder.File("record").c_str(), "new", 3);
    ASSERT_FALSE(error.Failed()) << error.Reason();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs::exists(folder.File(row.name)), !row.removed);
    }
}

// A caller that read the file, merged into it and replaces it, while another process may do the
// same without taking turns: a file that no longer holds what was read is left as it was.
TEST(ReplaceFileSince, ReplacesOnlyWhatTheCallerRead) {
    const struct {
        const char* name;
        const char* onDisk;  // null: no file
        std::optional<std::string> since;
        bool changed;
    } cases[] = {
        {"as read", "old", "old", false},
        {"nothing there, as read", nullptr, std::nullopt, false},
        {"other content", "another's", "old", true},
        {"made since", "another's", std::nullopt, true},
        {"removed since", nullptr, "old", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        if (row.onDisk) folder.Write("record", row.onDisk);
        const file_replace replaced =
            replace_file_since(folder.File("record").c_str(), "new", 3, row.since, 64);
        EXPECT_FALSE(replaced.error.Failed()) << replaced.error.Reason();
        EXPECT_EQ(replaced.changed, row.changed);
        EXPECT_EQ(folder.Read("record"), row.changed ? (row.onDisk ? row.onDisk : "") : "new");
        EXPECT_EQ(fs::exists(folder.File("record")), !row.changed || row.onDisk);
        EXPECT_EQ(NewCopiesLeft(folder.Path(), "record"), "");
    }
}

TEST(MoveAside, TakesTheFirstFreeNameAndNeverReplacesAnything) {
    ProgramFolder folder;
    fs::create_directory(folder.File("elsewhere"));
    const struct {
        const char* name;
        std::vector<const char*> taken;  // names that stand there already
        bool linked;                     // the name is a link to a file in "elsewhere"
        const char* movedTo;
    } cases[] = {
        {"free", {}, false, "free.damaged"},
        {"taken", {"taken.damaged"}, false, "taken.damaged-2"},
        {"taken twice",
         {"taken twice.damaged", "taken twice.damaged-2"},
         false,
         "taken twice.damaged-3"},
        {"linked", {}, true, "elsewhere/linked.damaged"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const fs::path target =
            row.linked ? folder.File("elsewhere") / row.name : folder.File(row.name);
        std::ofstream(target) << "damaged";
        if (row.linked) fs::create_symlink(target, folder.File(row.name));
        for (const char* name : row.taken) folder.Write(name, name);

        const file_moved moved = move_aside(folder.File(row.name).c_str(), ".damaged");
        ASSERT_FALSE(moved.error.Failed()) << moved.error.Reason();
        EXPECT_EQ(moved.from, target.string());
        EXPECT_EQ(moved.to, folder.File(row.movedTo).string());
        EXPECT_EQ(ReadWholeFile(moved.to), "damaged");
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(fs::is_symlink(folder.File(row.name)), row.linked) << "a link stays";
        for (const char* name : row.taken) EXPECT_EQ(folder.Read(name), name);
    }
}

}  // namespace

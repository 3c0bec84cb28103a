// Replacing a whole file: its content, its permission bits, a link at its name, and failures
// that name what refused; reading one within a bound; and taking turns at one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "File.h"
#include "PermissionBits.h"
#include "ProgramFolder.h"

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

// Replaces through the name and then looks at the target, so the linked row shows whether the
// bytes went through the link or took its place.
TEST(ReplaceFile, WritesTheWholeContentAndKeepsWhatTheFileWas) {
    ProgramFolder folder;
    // A file made as any program makes one: what a new file's mode must match.
    const fs::path made = folder.File("made");
    // The kernel takes the umask off 0664, which with a umask of 022 leaves 0644. Reading the
    // expected mode from this file keeps the test independent of the umask it runs under.
    close(open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0664));
    fs::create_directory(folder.File("elsewhere"));

    // The old text of the second row is 27 bytes against 11 new ones, so writing over it without
    // cutting it short would leave 16 old bytes behind. Its mode and the linked row's are set
    // explicitly, so that a replacement which forgets the old mode shows.
    const struct {
        const char* name;
        const char* old;  // null: no file there before
        mode_t oldMode;
        bool linked;  // the name is a link to a file in another folder
    } cases[] = {
        {"a new file", nullptr, 0, false},
        {"a longer old file, private", "1 2 3 4 5 6 7 8 9 10 11 12 ", 0600, false},
        {"a file behind a link", "old", 0640, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const fs::path name = folder.File(row.name);
        // Where the bytes must end up: the name itself, or for the linked row a file of the same
        // name in the other folder.
        const fs::path target = row.linked ? folder.File("elsewhere") / row.name : name;
        if (row.old != nullptr) {
            // Write takes a name relative to the folder, so the full target path is made relative
            // again, as in "elsewhere/a file behind a link".
            folder.Write(target.lexically_relative(folder.Path()).string(), row.old);
            fs::permissions(target, static_cast<fs::perms>(row.oldMode));
        }
        if (row.linked) fs::create_symlink(target, name);

        const std::string bytes = "new content";
        const file_error error = replace_file(name.c_str(), bytes.data(), bytes.size());
        EXPECT_FALSE(error.Failed()) << error.Reason();
        EXPECT_EQ(ReadWholeFile(target), bytes);
        EXPECT_EQ(ModeOf(target), row.old ? row.oldMode : ModeOf(made));
        // is_symlink looks at the name without following it. Renaming a new copy onto the link
        // would turn it into a plain file and fail here.
        EXPECT_EQ(fs::is_symlink(name), row.linked);
        // Looks beside the target, which for the linked row is the other folder and not the one
        // holding the link.
        EXPECT_EQ(NewCopiesLeft(target.parent_path()), "");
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

TEST(ReplaceFile, ALeftoverFolderNamedLikeTheOldNewCopyIsNoObstacle) {
    ProgramFolder folder;
    // A folder can be neither opened for writing nor replaced by renaming a file onto it, so a new
    // copy under the fixed name "record.new" would fail here.
    fs::create_directory(folder.File("record.new"));
    const file_error error = replace_file(folder.File("record").c_str(), "new", 3);
    EXPECT_FALSE(error.Failed()) << error.Reason();
    EXPECT_EQ(folder.Read("record"), "new");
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
    using refusal = file_read::refusal;
    // `refused` and `code` are separate answers: a path that opens but leads to the wrong kind of
    // thing has a refusal and code 0, one that cannot be opened has the errno and no refusal.
    // Links are judged by what they lead to, so "to-fifo" is refused like the fifo and "dangling"
    // is simply missing.
    const struct {
        const char* name;
        refusal refused;
        int code;
    } cases[] = {
        {"link", refusal::none, 0},
        {"folder", refusal::folder, 0},
        {"fifo", refusal::not_regular, 0},
        {"to-fifo", refusal::not_regular, 0},
        {"/dev/null", refusal::not_regular, 0},
        {"missing", refusal::none, ENOENT},
        {"dangling", refusal::none, ENOENT},
        {"target/below", refusal::none, ENOTDIR},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // "/dev/null" is taken as it stands; the other names lie in the test's folder.
        const fs::path path = row.name[0] == '/' ? fs::path(row.name) : folder.File(row.name);
        const file_read found = read_regular_file(path.c_str(), 64);
        EXPECT_EQ(found.refused, row.refused);
        EXPECT_EQ(found.code, row.code);
        EXPECT_EQ(found.bytes, row.refused == refusal::none && row.code == 0 ? "kept" : "");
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

TEST(FolderLock, OnlyTheFilesOwnLeftoverCopiesAreRemoved) {
    ProgramFolder folder;
    // A leftover is the file's name, ".new-" and exactly six letters or digits. The rows that stay
    // miss this by one thing each: five or seven characters, an underscore, no suffix, another
    // file's name, or being a folder.
    const struct {
        const char* name;
        bool folder;  // a folder, not a file
        bool removed;
    } cases[] = {
        {"record.new-Ab3dE9", false, true},  {"record.new-zzzzzz", false, true},
        {"record.new-Ab3dE", false, false},  {"record.new-Ab3dE90", false, false},
        {"record.new-Ab_dE9", false, false}, {"record.new", false, false},
        {"other.new-Ab3dE9", false, false},  {"record.new-Qw12er", true, false},
    };
    for (const auto& row : cases) {
        if (row.folder) {
            fs::create_directory(folder.File(row.name));
        } else {
            folder.Write(row.name, "left");
        }
    }
    const folder_lock held(folder.File("record").c_str(), std::chrono::milliseconds(0));
    ASSERT_FALSE(held.Error().Failed()) << held.Error().Reason();
    held.RemoveLeftoverCopies();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs::exists(folder.File(row.name)), !row.removed);
    }
}

}  // namespace

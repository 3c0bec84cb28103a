// Saving the progress through kills, cut writes, failed steps and records that cannot be replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "GameBoard.h"
#include "PermissionBits.h"
#include "TracedChild.h"

// Through every fault the record on disk is the old one or the new one, and the game plays on.
namespace {

namespace fs = std::filesystem;

void SetEntries(VornView& view, const std::vector<int>& entries) {
    for (int i = 0; i < kLevelCount; i++) {
        view.levelsCompleted[i] =
            static_cast<uint8>(i < static_cast<int>(entries.size()) ? entries[i] : 0);
    }
}

const std::vector<int> kOldEntries = {1, 2, 3};
const std::vector<int> kNewEntries = [] {
    std::vector<int> all;
    for (int level = 1; level <= kLevelCount; level++) all.push_back(level);
    return all;
}();

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A record that the view saved in the game's own way, and what a fault must leave of it.
class SaveFaultTest : public GameTest {
protected:
    void SaveOld() {
        SetEntries(view, kOldEntries);
        view.SaveBuffer();
        ASSERT_EQ(folder.Read("Level.data"), RecordOf(kOldEntries));
    }
    bool TemporaryFileLeft() const { return !NewCopiesLeft(folder.Path()).empty(); }
};

// From the old record, a child saves the new one over and over as fast as it can and is killed at
// a point that moves through its loop from one try to the next; the record on disk is then
// always one of the two whole, and a fresh game reads it.
TEST_F(SaveFaultTest, AKillAtAnyMomentLeavesTheOldOrTheNewProgressFile) {
    constexpr int kKills = 200;
    constexpr int kLongestDelayMicroseconds = 4000;
    const std::string records[2] = {RecordOf(kOldEntries), RecordOf(kNewEntries)};
    int seen[2] = {0, 0};
    for (int attempt = 0; attempt < kKills; attempt++) {
        // Saving keeps every level that the record holds: the old one comes back only this way.
        folder.Write("Level.data", records[0]);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            (void)!write(started[1], "x", 1);
            for (;;) {
                SetEntries(view, kNewEntries);
                view.SaveBuffer();
            }
        }
        close(started[1]);
        char ready;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
        usleep(static_cast<useconds_t>((attempt * 7919) % kLongestDelayMicroseconds));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself";

        const std::string onDisk = folder.Read("Level.data");
        const auto which = std::find(std::begin(records), std::end(records), onDisk);
        ASSERT_NE(which, std::end(records)) << "kill " << attempt << " left \"" << onDisk << "\"";
        seen[which - std::begin(records)]++;
    }
    const std::string left = NewCopiesLeft(folder.Path());
    std::printf("%d kills: the old record %d times, the new %d, new copies left %ld\n", kKills,
                seen[0], seen[1],
                left.empty() ? 0L : 1L + std::count(left.begin(), left.end(), ' '));
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0) << "no kill came after a save completed: the test proved nothing";

    const bool oldLast = folder.Read("Level.data") == records[0];
    VornView reader(BRect(0, 20, 400, 440));
    std::vector<int> read(std::begin(reader.levelsCompleted), std::end(reader.levelsCompleted));
    read.resize(oldLast ? kOldEntries.size() : kNewEntries.size());
    EXPECT_EQ(read, oldLast ? kOldEntries : kNewEntries);
    // What a kill left behind never stands in the way of the next save, which removes it once no
    // save can still be writing it.
    const timespec twoHoursAgo = {time(nullptr) - 2 * 3600, 0};
    const timespec times[2] = {twoHoursAgo, twoHoursAgo};
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename() != "Level.data") {
            utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
        }
    }
    SetEntries(view, kNewEntries);
    EXPECT_EQ(StderrOf([&] { view.SaveBuffer(); }), "");
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kNewEntries));
    EXPECT_FALSE(TemporaryFileLeft());
}

// A limit on the size of written files fails a write where a full disk would; the limit is
// moved through every length of the new record, with and without an old record on disk.
TEST_F(SaveFaultTest, AWriteCutShortAtAnyLengthLeavesTheOldProgressFile) {
    const std::string newRecord = RecordOf(kNewEntries);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    for (const bool oldOnDisk : {true, false}) {
        for (size_t limit = 0; limit <= newRecord.size(); limit++) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << (oldOnDisk ? "" : ", no old"));
            fs::remove(folder.File("Level.data"));
            if (oldOnDisk) SaveOld();
            SetEntries(view, kNewEntries);

            rlimit tight = previous;
            tight.rlim_cur = limit;
            const std::string said = StderrOf([&] {
                setrlimit(RLIMIT_FSIZE, &tight);
                view.SaveBuffer();
                setrlimit(RLIMIT_FSIZE, &previous);
            });

            const bool fits = limit >= newRecord.size();
            if (fits) {
                EXPECT_EQ(folder.Read("Level.data"), newRecord);
                // Without an old record saved in between, the shorter limits before this one
                // failed the same save, which says when it is saved at last.
                EXPECT_EQ(said, oldOnDisk ? ""
                                          : "Kestrolan: saved the completions that waited in the "
                                            "progress file " +
                                                folder.File("Level.data").string() + ".\n");
            } else {
                EXPECT_EQ(fs::exists(folder.File("Level.data")), oldOnDisk);
                if (oldOnDisk) {
                    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kOldEntries));
                }
                EXPECT_EQ(LineCount(said), 1) << said;
                EXPECT_NE(said.find(folder.File("Level.data").string()), std::string::npos) << said;
                EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
            }
            EXPECT_FALSE(TemporaryFileLeft());
        }
    }
}

// With stderr in a file the limit applies to the sentence too: it may be cut short or lost, but
// the game goes on, and so does the record.
TEST_F(SaveFaultTest, UnderTheLimitAStderrFileLosesAtMostTheSentence) {
    constexpr rlim_t kLimit = 20;
    SaveOld();
    SetEntries(view, kNewEntries);
    const fs::path errors = folder.DataHome() / "stderr.txt";
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit tight = previous;
    tight.rlim_cur = kLimit;
    setrlimit(RLIMIT_FSIZE, &tight);
    view.SaveBuffer();
    setrlimit(RLIMIT_FSIZE, &previous);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);

    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kOldEntries));
    EXPECT_FALSE(TemporaryFileLeft());
    const std::string said = ReadWholeFile(errors);
    const std::string sentence = "Kestrolan: could not write the progress file " +
                                 folder.File("Level.data").string() + ": " + std::strerror(EFBIG) +
                                 ". Play goes on, and this completion is kept while the game "
                                 "runs: it is saved as soon as there is room for it, without "
                                 "your doing anything, but lost if the game quits first.\n";
    EXPECT_LE(said.size(), kLimit);
    EXPECT_EQ(said, sentence.substr(0, said.size()));
    view.SaveBuffer();
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kNewEntries)) << "the game saves again";
}

// The architecture that the kernel reports with each system call of this program, by which a
// filter knows the call numbers below for its own; 0 where this file knows none.
#if defined(__x86_64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__arm__) && defined(__ARMEB__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_ARMEB;
#elif defined(__arm__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_ARM;
#elif defined(__s390x__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_S390X;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr uint32_t kAuditArch = AUDIT_ARCH_PPC64LE;
#elif defined(__powerpc64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_PPC64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr uint32_t kAuditArch = AUDIT_ARCH_RISCV64;
#elif defined(__loongarch64)
constexpr uint32_t kAuditArch = AUDIT_ARCH_LOONGARCH64;
#else
constexpr uint32_t kAuditArch = 0;
#endif

// Where the low 32 bits of system call argument `index` lie in the kernel's description of the
// call: each argument is a 64-bit word, whose low half comes second on a big-endian machine.
uint32_t LowWordOfArgument(size_t index) {
    constexpr size_t kLowHalf = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? sizeof(uint32_t) : 0;
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + sizeof(uint64_t) * index +
                                 kLowHalf);
}

// A sanitized build checks that memory can be read by writing a few bytes of it into a pipe of
// its own, and stops the program when such a write fails for any other reason than a bad
// address; a progress file is longer than this.
constexpr uint32_t kMostSparedWrite = 32;

// Makes every later call of the system calls `numbers` in this process fail with `error`
// without being carried out. Writes to stderr are spared, so that the game can still say what
// went wrong, and so are writes of at most kMostSparedWrite bytes. Opens fail only when they
// create a file, so that the progress file is still read and its folder still locked. When the
// system allows no such filter, returns why.
std::string FailSystemCalls(const std::vector<long>& numbers, bool alsoWrites, int error) {
    if (kAuditArch == 0) return "this test knows no system call numbers for this architecture";
    const uint32_t fail = SECCOMP_RET_ERRNO | static_cast<uint32_t>(error);
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long number : numbers) {
        const int flags = OpenFlagsArgument(number);
        if (flags < 0) {
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, fail));
            continue;
        }
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 4));
        program.push_back(
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, LowWordOfArgument(static_cast<size_t>(flags))));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, fail));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    if (alsoWrites) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 6));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, LowWordOfArgument(0)));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDERR_FILENO, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, LowWordOfArgument(2)));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, kMostSparedWrite, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, fail));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return std::string("prctl(PR_SET_NO_NEW_PRIVS) failed: ") + std::strerror(errno);
    }
    // An emulator such as qemu-user refuses filters, which would stop the calls it makes itself.
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        return std::string("prctl(PR_SET_SECCOMP) failed: ") + std::strerror(errno);
    }
    return {};
}

struct StepFault {
    const char* name;
    std::vector<long> calls;
    bool writes;
    int error;
};

void PrintTo(const StepFault& step, std::ostream* out) {
    *out << step.name;
}

class StepFaultTest : public SaveFaultTest, public testing::WithParamInterface<StepFault> {};

// Each step of the write fails in a child process of its own, as the system would fail it.
TEST_P(StepFaultTest, AFailedStepLeavesTheOldProgressFileAndSaysSoOnce) {
    const StepFault& step = GetParam();
    ASSERT_GT(RecordOf(kNewEntries).size(), kMostSparedWrite) << "the filter would spare its write";
    SaveOld();
    SetEntries(view, kNewEntries);
    int status = 0;
    const std::string said = StderrOf([&] {
        const pid_t child = fork();
        if (child == 0) {
            const std::string refused = FailSystemCalls(step.calls, step.writes, step.error);
            if (!refused.empty()) {
                std::fprintf(stderr, "%s", refused.c_str());
                _exit(2);
            }
            view.SaveBuffer();
            _exit(0);
        }
        if (child < 0 || waitpid(child, &status, 0) != child) status = -1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended in status " << status;
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no system call filter can be set here: " << said;
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kOldEntries));
    EXPECT_EQ(LineCount(said), 1) << said;
    EXPECT_NE(said.find(folder.File("Level.data").string()), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(step.error)), std::string::npos) << said;
    EXPECT_FALSE(TemporaryFileLeft());

    // The game plays on, and its next save goes through once the system lets it.
    view.SaveBuffer();
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(kNewEntries));
    EXPECT_FALSE(TemporaryFileLeft());
}

// Some architectures (riscv64, loongarch64) have renameat2 alone.
#ifdef __NR_renameat
constexpr long kAtRename = __NR_renameat;
#else
constexpr long kAtRename = __NR_renameat2;
#endif
// Architectures without the old open and rename calls have only their *at forms.
#ifdef __NR_rename
constexpr long kPlainOpen = __NR_open;
constexpr long kPlainRename = __NR_rename;
#else
constexpr long kPlainOpen = __NR_openat;
constexpr long kPlainRename = kAtRename;
#endif

INSTANTIATE_TEST_SUITE_P(
    EachStep, StepFaultTest,
    testing::Values(StepFault{"Create", {kPlainOpen, __NR_openat}, false, EACCES},
                    StepFault{"Write", {}, true, ENOSPC},
                    StepFault{"Flush", {__NR_fsync, __NR_fdatasync}, false, EIO},
                    StepFault{"Close", {__NR_close}, false, EIO},
                    StepFault{"Rename", {kPlainRename, kAtRename, __NR_renameat2}, false, EROFS}),
    [](const testing::TestParamInfo<StepFault>& info) { return info.param.name; });

// Sets or clears the file's immutable flag; false where the file system or the process cannot.
bool SetImmutable(const fs::path& file, bool immutable) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

struct Obstacle {
    const char* name;
    // Puts the obstacle in place around the old record; false when this system cannot.
    std::function<bool(const ProgramFolder&)> place;
    std::function<void(const ProgramFolder&)> remove;
    bool needsPermissionBits;
    // When it is there before the game starts: one for each save that it stops, and when the
    // record cannot be read, one more at start-up and one on the way out for the levels that it
    // does not hold. Put in place once the game has read the record, which holds both levels
    // already, it stops both saves, and each says so.
    int sentencesFromStart;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

// Whether the obstacle is there when the game starts, or comes between its start and its saves.
enum class Arrival { BeforeStart, AfterStart };

const char* NameOf(Arrival arrival) {
    return arrival == Arrival::AfterStart ? "AfterStart" : "BeforeStart";
}

void PrintTo(Arrival arrival, std::ostream* out) {
    *out << NameOf(arrival);
}

class ObstacleTest : public testing::TestWithParam<std::tuple<Obstacle, Arrival>> {
protected:
    ProgramFolder folder;
    AlertRecorder alerts;
};

// A level completed twice in a row, from a board where one push fills the only goal.
void CompleteTwoLevels(VornView& view) {
    for (int level = 1; level <= 2; level++) {
        PlaceOnePushLevel(view, level);
        view.DoMove('r');
    }
}

TEST_P(ObstacleTest, TheGamePlaysOnTheProgressFileLosesNothingAndEachFailureIsSaid) {
    // Named, not bound: a lambda below captures it.
    const Obstacle& obstacle = std::get<0>(GetParam());
    const bool afterStart = std::get<1>(GetParam()) == Arrival::AfterStart;
    const std::string oldRecord = RecordOf(kOldEntries);
    folder.Write("Level.data", oldRecord);
    if (!afterStart && !obstacle.place(folder))
        GTEST_SKIP() << "this system cannot put it in place";
    bool placed = true;
    std::string said;
    {
        PermissionBitsBind bits;
        if (obstacle.needsPermissionBits && !bits.Binding()) {
            obstacle.remove(folder);
            GTEST_SKIP() << "permission bits cannot be made to bind here";
        }
        said = StderrOf([&] {
            VornView view(BRect(0, 20, 400, 440));
            if (afterStart && !(placed = obstacle.place(folder))) return;
            CompleteTwoLevels(view);
            EXPECT_TRUE(view.inGame);
            EXPECT_EQ(view.level, 3);
            EXPECT_EQ(view.levelsCompleted[0], 1);
            EXPECT_EQ(view.levelsCompleted[1], 2);
        });
    }
    const fs::file_type kind = fs::symlink_status(folder.File("Level.data")).type();
    obstacle.remove(folder);
    if (!placed) GTEST_SKIP() << "this system cannot put it in place";

    const int sentences = afterStart ? 2 : obstacle.sentencesFromStart;
    EXPECT_EQ(LineCount(said), sentences) << said;
    size_t mentions = 0;
    for (size_t at = 0;
         (at = said.find(folder.File("Level.data").string(), at)) != std::string::npos; at++) {
        mentions++;
    }
    EXPECT_EQ(mentions, static_cast<size_t>(sentences))
        << "every sentence names the record: " << said;
    // Whatever stood there stands there still: a folder with its content, a FIFO, the record.
    EXPECT_EQ(fs::symlink_status(folder.File("Level.data")).type(), kind);
    if (kind == fs::file_type::directory) {
        EXPECT_TRUE(fs::exists(folder.File("Level.data/kept")));
    } else if (kind == fs::file_type::regular) {
        EXPECT_EQ(folder.Read("Level.data"), oldRecord);
    }
    EXPECT_EQ(NewCopiesLeft(folder.Path()), "");
}

void SetMode(const fs::path& path, fs::perms mode) {
    fs::permissions(path, mode);
}

// Puts something that is not a regular file where the record was.
bool Replace(const ProgramFolder& folder, const std::function<bool(const fs::path&)>& make) {
    fs::remove(folder.File("Level.data"));
    return make(folder.File("Level.data"));
}

INSTANTIATE_TEST_SUITE_P(
    ProgressFiles, ObstacleTest,
    testing::Combine(
        testing::Values(
            // From the start the record moves to the user's data folder: no obstacle then.
            Obstacle{
                "ReadOnlyFolder",
                [](const ProgramFolder& folder) {
                    SetMode(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
                    return true;
                },
                [](const ProgramFolder& folder) { SetMode(folder.Path(), fs::perms::owner_all); },
                true, 0},
            Obstacle{"UnreadableProgressFile",
                     [](const ProgramFolder& folder) {
                         SetMode(folder.File("Level.data"), fs::perms::none);
                         return true;
                     },
                     [](const ProgramFolder& folder) {
                         SetMode(folder.File("Level.data"),
                                 fs::perms::owner_read | fs::perms::owner_write);
                     },
                     true, 4},
            Obstacle{
                "ImmutableProgressFile",
                [](const ProgramFolder& folder) {
                    return SetImmutable(folder.File("Level.data"), true);
                },
                [](const ProgramFolder& folder) { SetImmutable(folder.File("Level.data"), false); },
                false, 2},
            Obstacle{"ProgressFileIsADirectory",
                     [](const ProgramFolder& folder) {
                         return Replace(folder, [&](const fs::path& record) {
                             fs::create_directory(record);
                             folder.Write("Level.data/kept", "");
                             return true;
                         });
                     },
                     [](const ProgramFolder&) {}, false, 4},
            // Opened the usual way, a FIFO waits for a writer that never comes.
            Obstacle{"ProgressFileIsAFifo",
                     [](const ProgramFolder& folder) {
                         return Replace(folder, [](const fs::path& record) {
                             return mkfifo(record.c_str(), 0644) == 0;
                         });
                     },
                     [](const ProgramFolder&) {}, false, 4}),
        testing::Values(Arrival::BeforeStart, Arrival::AfterStart)),
    [](const testing::TestParamInfo<std::tuple<Obstacle, Arrival>>& info) {
        return std::string(std::get<0>(info.param).name) + NameOf(std::get<1>(info.param));
    });

}  // namespace

// Paths and entries, the user's folders, the running program's file, and how the application
// starts without a display or with too few descriptors.
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>

#include "ApplicationTestSupport.h"
#include "Patience.h"
#include "SavedVariables.h"
#include "Storage.h"

namespace {

// Checks the kit's storage calls inside the test process, and the application's start in child
// processes. Most tests walk a table of rows, with a trace that names the row in a failure. The
// storage tests that need real files build a small tree under the temporary folder, compare what
// the kit returns with it, and remove it at the end. The start-up tests run KIT_DISPLAY_PROBE as a
// program of its own, since environment, exit status and descriptor limit belong to a whole
// process; they judge it by its status and by what it writes to standard error.
TEST(StoragePath, SetToFoldsAnAbsolutePath) {
    const struct {
        const char* given;
        const char* path;  // null: refused
        const char* leaf;
        const char* parent;  // null: no parent
    } cases[] = {
        {"/home/user/game", "/home/user/game", "game", "/home/user"},
        {"/home//user/./game/", "/home/user/game", "game", "/home/user"},
        {"/game", "/game", "game", "/"},
        {"/", "/", "", nullptr},
        {"/..", "/", "", nullptr},
        {"relative/path", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.given);
        BPath path;
        EXPECT_EQ(path.SetTo(row.given), row.path ? B_OK : B_BAD_VALUE);
        // The two calls refuse with different codes: B_BAD_VALUE comes from SetTo, B_NO_INIT from
        // InitCheck afterwards. Path and Leaf are then null, so the comparisons further down are
        // skipped for such a row.
        EXPECT_EQ(path.InitCheck(), row.path ? B_OK : B_NO_INIT);
        if (row.path == nullptr) {
            EXPECT_EQ(path.Path(), nullptr);
            EXPECT_EQ(path.Leaf(), nullptr);
            continue;
        }
        EXPECT_STREQ(path.Path(), row.path);
        EXPECT_STREQ(path.Leaf(), row.leaf);
        BPath parent;
        // The root is a valid path without a parent, so GetParent fails there with B_ERROR. "/.."
        // folds to the root and behaves the same, while "/game" still has the parent "/".
        EXPECT_EQ(path.GetParent(&parent), row.parent ? B_OK : B_ERROR);
        if (row.parent) {
            EXPECT_STREQ(parent.Path(), row.parent);
        }
    }
}

TEST(StoragePath, GetParentMayReplaceThePathItself) {
    BPath path("/home/user/game");
    // Source and destination are one object here, so GetParent must be done with the old path
    // before it writes the new one.
    ASSERT_EQ(path.GetParent(&path), B_OK);
    EXPECT_STREQ(path.Path(), "/home/user");
}

// "/a/link/.." is the folder that holds the link's target, as the system finds it, and not "/a";
// the user's data folder named that way is found where the system puts files in it.
TEST(StoragePath, DotDotIsResolvedAsTheSystemResolvesIt) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two test runs at the same time out of each other's folder.
    const fs::path made = fs::temp_directory_path() / ("kit-dotdot-" + std::to_string(getpid()));
    fs::create_directories(made / "real" / "sub");
    // The temporary folder may itself be reached through a link, which resolving ".." would
    // replace by its target. The expected paths are therefore built on the canonical name, and
    // that needs the folder to exist already.
    const fs::path folder = fs::canonical(made);
    fs::create_symlink(folder / "real" / "sub", folder / "link");
    const struct {
        fs::path given;
        fs::path path;  // empty: refused
    } cases[] = {
        {folder / "link/../x", folder / "real/x"},
        {folder / "real/sub/./../../y", folder / "y"},
        {folder / "missing/../x", ""},
    };
    // In the first row "link" leads to real/sub, whose parent is real, so the result is real/x;
    // folding the text alone would give x directly in the folder. Neither x nor y exists, so the
    // last name may be missing. A missing name before ".." cannot be resolved, and SetTo answers
    // B_ERROR instead of the B_BAD_VALUE it has for a relative path.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.given);
        BPath path;
        EXPECT_EQ(path.SetTo(row.given.c_str()), row.path.empty() ? B_ERROR : B_OK);
        // A null Path() is turned into an empty path, so that a refused row compares equal to its
        // empty expectation instead of building a path from null.
        EXPECT_EQ(path.Path() ? fs::path(path.Path()) : fs::path(), row.path);
    }
    const SavedVariables saved{"XDG_DATA_HOME"};
    SavedVariables::Set("XDG_DATA_HOME", (folder / "link" / "..").c_str());
    BPath dataFolder;
    ASSERT_EQ(find_directory(B_USER_DATA_DIRECTORY, &dataFolder), B_OK);
    EXPECT_EQ(fs::path(dataFolder.Path()), folder / "real");
    fs::remove_all(folder);
}

TEST(StorageEntry, NamesTheLinkItselfUnlessAskedToTraverse) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kit-entry-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "real");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the link to it is made.
    std::ofstream(folder / "real" / "game") << "program";
    std::filesystem::create_symlink(folder / "real" / "game", folder / "link");

    // The "." in the middle must be gone from the path that the entry gives back: neither expected
    // path has one.
    const entry_ref link{(folder / "." / "link").string()};
    const struct {
        bool traverse;
        std::filesystem::path expected;
    } cases[] = {{false, folder / "link"}, {true, folder / "real" / "game"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.traverse ? "traverse" : "the entry itself");
        // Both rows start from the same ref, and the second argument alone decides the result:
        // false gives folder/link, true gives folder/real/game.
        BEntry entry(&link, row.traverse);
        ASSERT_EQ(entry.InitCheck(), B_OK);
        EXPECT_TRUE(entry.Exists());
        BPath path;
        ASSERT_EQ(entry.GetPath(&path), B_OK);
        EXPECT_EQ(std::string(path.Path()), row.expected.string());
    }

    const entry_ref missing{(folder / "missing").string()};
    EXPECT_FALSE(BEntry(&missing).Exists());
    // Without traversal a missing name is told by Exists. With traversal there is no target to
    // find, so InitCheck already fails; which code it gives is left open, unlike the B_BAD_VALUE
    // for a null ref.
    EXPECT_NE(BEntry(&missing, true).InitCheck(), B_OK);
    EXPECT_EQ(BEntry(nullptr).InitCheck(), B_BAD_VALUE);
    std::filesystem::remove_all(folder);
}

TEST(StorageFolders, TheUsersDataFolderFollowsTheEnvironment) {
    // The home folder in the password database is the last resort when HOME gives none, so the
    // expected value is read from the account that runs the test.
    const std::string passwdHome = getpwuid(getuid())->pw_dir;
    const struct {
        const char* dataHome;  // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {"/srv/data", "/home/player", "/srv/data"},
        {"relative/data", "/home/player", "/home/player/.local/share"},
        {"", "/home/player", "/home/player/.local/share"},
        {nullptr, "/home/player", "/home/player/.local/share"},
        {nullptr, nullptr, passwdHome + "/.local/share"},
        {nullptr, "", passwdHome + "/.local/share"},
    };
    const SavedVariables saved{"XDG_DATA_HOME", "HOME"};
    // An absolute XDG_DATA_HOME is taken as it is. A relative one is passed over like an unset
    // one, and the folder becomes .local/share below HOME: /home/player gives
    // /home/player/.local/share.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << (row.dataHome ? row.dataHome : "(unset)") << ", HOME "
                                        << (row.home ? row.home : "(unset)"));
        // Both variables are set or unset in every row, so nothing is left over from the row
        // before.
        SavedVariables::Set("XDG_DATA_HOME", row.dataHome);
        SavedVariables::Set("HOME", row.home);
        BPath folder;
        ASSERT_EQ(find_directory(B_USER_DATA_DIRECTORY, &folder), B_OK);
        EXPECT_EQ(std::string(folder.Path()), row.expected);
    }
}

TEST(ApplicationInfo, NamesTheRunningProgramOrTheOneSetForTests) {
    app_info info;
    ASSERT_EQ(be_app->GetAppInfo(&info), B_OK);
    // On Linux /proc/self/exe is a link to the file of the running program, which gives the
    // expected path without relying on how the test was started.
    EXPECT_EQ(info.ref.path, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(info.signature, "application/x-vnd.Dunforth-Kestrolan-Tests");

    be_app->SetExecutablePath("/opt/games/kestrolan");
    ASSERT_EQ(be_app->GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.ref.path, "/opt/games/kestrolan");

    // be_app outlives this test, so the last call brings back the running program's own path, and
    // the check after it proves that.
    be_app->SetExecutablePath("");
    ASSERT_EQ(be_app->GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.ref.path, std::filesystem::read_symlink("/proc/self/exe").string());
}

// Qt would abort with a long report, or GLib, or hang; the application says in one sentence what
// is wrong.
TEST(ApplicationDisplay, WithoutOneSaysSoAndExitsWithStatusOne) {
    const struct {
        const char* name;
        const char* platform;  // null: unset
        const char* display;
        const char* wayland;  // a socket name in an empty runtime folder
        // Text that the message must contain, so that it names the very display, plugin or limit
        // that stands in the way.
        const char* mentioned;
        // Rows that end before this column keep the defaults: they expect the advice to use
        // xvfb-run, name no session type and leave the limit on open files alone.
        const char* advice = "xvfb-run";
        const char* session = nullptr;  // XDG_SESSION_TYPE
        int descriptors = 0;            // the limit on open files; 0: unchanged
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, "no display"},
        {"empty values", "", "", "", "no display"},
        {"unreachable X display", nullptr, ":987", nullptr, "\":987\""},
        {"xcb chosen, display unreachable", "xcb", ":987", nullptr, "\":987\""},
        {"unreachable Wayland display", nullptr, nullptr, "nowhere", "Wayland display \"nowhere\""},
        {"neither display reachable", nullptr, ":987", "nowhere", "nor the X display \":987\""},
        // Each name that Qt's Wayland plugins answer to.
        {"wayland chosen, display unreachable", "wayland", nullptr, "nowhere",
         "Wayland display \"nowhere\""},
        {"wayland-egl chosen", "wayland-egl", nullptr, "nowhere", "Wayland display \"nowhere\""},
        {"wayland-brcm chosen", "wayland-brcm", nullptr, "nowhere", "Wayland display \"nowhere\""},
        {"wayland-xcomposite-egl chosen", "wayland-xcomposite-egl", nullptr, "nowhere",
         "Wayland display \"nowhere\""},
        {"wayland-xcomposite-glx chosen", "wayland-xcomposite-glx", nullptr, "nowhere",
         "Wayland display \"nowhere\""},
        {"wayland-egl with an option", "wayland-egl:option", nullptr, "nowhere",
         "Wayland display \"nowhere\""},
        // Qt starts on the session's default socket when no display is named.
        {"Wayland session, no compositor", nullptr, nullptr, nullptr,
         "Wayland display \"wayland-0\" of the Wayland session", "xvfb-run", "wayland"},
        {"no such plugin", "bogus", ":987", nullptr, "platform plugin \"bogus\"",
         "QT_QPA_PLATFORM"},
        {"a plugin's name and a space", "xcb ", ":987", nullptr, "platform plugin \"xcb \"",
         "QT_QPA_PLATFORM"},
        // Qt's plugin fails for want of descriptors; GLib aborts; a window shows that takes no
        // keys.
        {"five descriptors", nullptr, ":987", nullptr, "the limit on open files (ulimit -n) of 5",
         "raise the limit", nullptr, 5},
        {"thirteen descriptors", "offscreen", nullptr, nullptr,
         "the limit on open files (ulimit -n) of 13", "raise the limit", nullptr, 13},
    };
    // Wayland socket names are looked up in the runtime folder. This one is empty, so neither
    // "nowhere" nor "wayland-0" can reach a compositor that happens to run on the machine.
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("kit-runtime-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    // The row with five descriptors also names an unreachable display, yet expects the limit in
    // the message: the shortage is reported ahead of the display.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is passed on, but a display or platform of the session that
        // runs the tests would decide the outcome in place of the row. WAYLAND_SOCKET counts too,
        // as it hands over an open connection whatever the display's name.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                 "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"}) {
            environment.remove(name);
        }
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        if (row.platform) environment.insert("QT_QPA_PLATFORM", row.platform);
        if (row.display) environment.insert("DISPLAY", row.display);
        if (row.wayland) environment.insert("WAYLAND_DISPLAY", row.wayland);
        if (row.session) environment.insert("XDG_SESSION_TYPE", row.session);

        QProcess probe;
        probe.setProcessEnvironment(environment);
        if (row.descriptors > 0) {
            // The limit is the probe's alone: prlimit sets it, then starts the probe.
            probe.start("prlimit",
                        {QString("--nofile=%1").arg(row.descriptors), "--", KIT_DISPLAY_PROBE});
        } else {
            probe.start(KIT_DISPLAY_PROBE, {});
        }
        // A probe that hangs, or could not be started, fails here instead of holding up the whole
        // run.
        ASSERT_TRUE(probe.waitForFinished(static_cast<int>(kPatience.count())));
        const std::string error = probe.readAllStandardError().toStdString();
        // A process ended by a signal, as by abort, is reported as a crash, and its exit code
        // would then mean nothing.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "no abort";
        EXPECT_EQ(probe.exitCode(), 1);
        EXPECT_NE(error.find(row.mentioned), std::string::npos) << error;
        EXPECT_NE(error.find(row.advice), std::string::npos) << error;
        // Exactly one line end means that the sentence stands alone, with no report from Qt or
        // GLib beside it.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
    std::filesystem::remove_all(runtime);
}

// The application needs 64 descriptors free: under a limit on open files that leaves 63 it says so
// and ends, as under any lower one, and with 64 it starts. The probe starts as a shell starts a
// program, with only the three standard descriptors open, so that the limit alone decides.
TEST(ApplicationDisplay, SixtyFourFreeDescriptorsAreNeededAndEnough) {
    const QTemporaryDir runtime;
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; variable++)
        variables.push_back(*variable);
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("XDG_RUNTIME_DIR=" + runtime.path().toStdString());
    std::vector<char*> environment;
    // The pointers lead into the strings themselves. The list of variables must be complete before
    // this loop, as a later push_back could move the strings and leave the pointers dangling. It
    // is all built before fork, which spares the child any allocation.
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
    const struct {
        rlim_t limit;  // descriptors 0, 1 and 2 are open
        int status;
        const char* said;
    } cases[] = {
        {66, 1, "it needs 64 free, and the limit on open files (ulimit -n) of 66 leaves 63"},
        {67, 0, ""},
    };
    // With three descriptors open, a limit of 66 leaves 66 - 3 = 63 and the probe must end with
    // status 1; 67 leaves 64 and it must start.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "a limit of " << row.limit);
        int errors[2];
        // Close-on-exec keeps the pipe's own two ends out of the probe. The copy that dup2 makes
        // as standard error does not inherit the flag and stays open.
        ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(errors[1], STDERR_FILENO);
            // Closes what the child inherited, with the pipe's ends and the descriptor for
            // /dev/null, now that 0, 1 and 2 hold their copies. The fixed bound keeps the loop
            // short where the limit is huge.
            for (int fd = 3; static_cast<rlim_t>(fd) < own.rlim_cur && fd < 65536; fd++) close(fd);
            // Soft and hard limit are the same, so an unprivileged probe has no room to raise its
            // own limit again.
            const rlimit limit{row.limit, row.limit};
            setrlimit(RLIMIT_NOFILE, &limit);
            execve(KIT_DISPLAY_PROBE,
                   std::array<char*, 2>{const_cast<char*>(KIT_DISPLAY_PROBE), nullptr}.data(),
                   environment.data());
            // Reached only if execve failed. _exit skips the exit handlers and stream buffers
            // copied from the test process, and 127 matches neither expected status.
            _exit(127);
        }
        // The parent's copy of the writing end has to go, or the read loop would never see the end
        // of the output.
        close(errors[1]);
        std::string said;
        char chunk[256];
        // The pipe is emptied before waitpid: a child that wrote more than the pipe holds would
        // block, and waiting for it first would never end.
        for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) {
            said.append(chunk, static_cast<size_t>(got));
        }
        close(errors[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), row.status) << said;
        // A row without text demands silence: a probe that starts may write nothing to standard
        // error.
        if (*row.said != '\0') {
            EXPECT_NE(said.find(row.said), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

// Qt's minimal platform offers no fonts at all, and draws no text to look at: the face that is
// installed is not reported missing there.
TEST(ApplicationDisplay, OnAPlatformWithoutFontsTheFaceIsNotReportedMissing) {
    // Qt warns on standard error when XDG_RUNTIME_DIR is not set, which would break the check for
    // empty output, so the probe gets a folder of its own.
    const QTemporaryDir runtime;
    for (const char* platform : {"offscreen", "minimal"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(KIT_DISPLAY_PROBE, {});
        ASSERT_TRUE(probe.waitForFinished(static_cast<int>(kPatience.count())));
        EXPECT_EQ(probe.exitCode(), 0);
        // Any output fails the row, so a report of a missing face would show here even though the
        // probe ended with status 0.
        EXPECT_EQ(probe.readAllStandardError().toStdString(), "");
    }
}

}  // namespace

// The real program's progress file where the fault shows only outside the test process: a FIFO
// in the record's place at start-up, a limit on file sizes with SIGXFSZ at its default, an
// installed copy run by a user whom permission bits bind, another process holding the record's
// folder, and the panels that say what went wrong, over the window and within the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "File.h"
#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

namespace fs = std::filesystem;

// What a failed save says after the sentence that names the cause, for a full disk or a limit.
constexpr const char* kKeptUntilThereIsRoom =
    " Play goes on, and this completion is kept while the game runs: it is saved as soon as there "
    "is room for it, without your doing anything, but lost if the game quits first.";

// The xdotool names of the arrow keys that play `moves` (u, d, l, r).
std::vector<std::string> KeysOf(const std::string& moves) {
    std::vector<std::string> keys;
    for (const char move : moves) {
        keys.push_back(move == 'u' ? "Up" : move == 'd' ? "Down" : move == 'l' ? "Left" : "Right");
    }
    return keys;
}

// Waits for the panel that says what went wrong with the progress file, the game's second
// window, and closes it with Return; what went wrong, or an empty string when it was the only
// window beside the game's and closed.
std::string DismissProgressPanel(RealGame& game) {
    size_t shown = 0;
    const std::string failed = game.DismissPanel(
        "Progress", "Return", [&](const TopLevel&) { shown = game.Windows().size(); });
    if (!failed.empty()) return failed;
    if (shown != 2) return std::to_string(shown) + " windows showed with the panel, not 2";
    if (game.Windows().size() != 1) return "a window besides the game's is left open";
    return "";
}

class RealProgressTest : public testing::Test {
protected:
    void SetUp() override { expected.Draw(expected.Bounds()); }
    QImage Expected() const { return ViewImage(expected).copy(); }

    // For the headless view that the screen is compared with, which keeps its own record.
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView expected{BRect(0, 20, 400, 440)};
};

// Opened the usual way, a FIFO waits for a writer before the window ever shows.
TEST_F(RealProgressTest, AFifoInTheProgressFilesPlaceStillLetsTheGameStart) {
    // The sentence is shown in the window too, once the window is up.
    RealGame game(Expected(), {.prepare =
                                   [](const fs::path& program) {
                                       ASSERT_EQ(mkfifo((program / "Level.data").c_str(), 0644), 0);
                                   },
                               .panelAtStart = "Progress"});
    const fs::path record = game.ProgramFolder() / "Level.data";
    const std::string said = game.Output();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(record.string()), std::string::npos) << said;
    EXPECT_TRUE(fs::is_fifo(record));
}

// SIGXFSZ would end the game on its save, silently, leaving an empty temporary file behind.
TEST_F(RealProgressTest, UnderAFileSizeLimitCompletingALevelKeepsTheGameAndTheProgressFile) {
    constexpr rlim_t kLimit = 40;
    // Nothing completed: the title screen is the one without a record.
    const std::string oldRecord = RecordOf({});
    RealGame game(Expected(), {.prepare =
                                   [&](const fs::path& program) {
                                       std::ofstream(program / "Level.data") << oldRecord;
                                   },
                               .fileSizeLimit = kLimit});
    const std::string solution = ShippedSolutions().at(0);
    game.Type({"ctrl+n"});
    game.Type(KeysOf(solution));
    ASSERT_EQ(DismissProgressPanel(game), "");
    game.Type(KeysOf("d"));
    expected.StartGame();
    for (const char move : solution + "d") expected.DoMove(move);
    ASSERT_EQ(int{expected.level}, 2) << "the shipped solution solves level 1";

    EXPECT_EQ(game.WaitForView(Expected()), "") << "level 2, and a move in it";
    EXPECT_FALSE(game.WaitForExit(0ms).has_value()) << "the game still runs";
    const fs::path record = game.ProgramFolder() / "Level.data";
    EXPECT_EQ(ReadWholeFile(record), oldRecord);
    EXPECT_EQ(NewCopiesLeft(game.ProgramFolder()), "");
    // Its stderr is a file under the same limit: the sentence may be cut short, never more.
    const std::string said = game.Output();
    const std::string sentence = "Kestrolan: could not write the progress file " + record.string() +
                                 ": " + std::strerror(EFBIG) + "." + kKeptUntilThereIsRoom + "\n";
    EXPECT_LE(said.size(), kLimit);
    EXPECT_EQ(said, sentence.substr(0, said.size()));
}

// A player who started the game from the menu sees no stderr: a save that fails says so in the
// window too, once a run for each cause, and play goes on after it.
TEST_F(RealProgressTest, AFailedSaveIsShownInTheWindowOnceARun) {
    const std::optional<ChildUser> player = UserBoundByPermissions();
    if (!player) GTEST_SKIP() << "no user here whom permission bits bind";
    RealGame game(Expected(), {.user = player});
    // The game's folder cannot be made in the player's data folder.
    fs::permissions(game.DataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path record = game.DataFolder() / "kestrolan" / "Level.data";
    const std::string sentence = "Kestrolan: could not write the progress file " + record.string() +
                                 ": " + std::strerror(EACCES) +
                                 ". Play goes on, and this completion is kept while the game runs: "
                                 "it is saved as soon as the game may write there, without your "
                                 "doing anything, but lost if the game quits first.\n";
    game.Type({"ctrl+n"});
    expected.StartGame();
    std::string said;
    for (int level = 1; level <= 2; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const std::string solution = ShippedSolutions().at(level - 1);
        game.Type(KeysOf(solution));
        for (const char move : solution) expected.DoMove(move);
        ASSERT_EQ(int{expected.level}, level + 1) << "the shipped solution solves the level";
        if (level == 1) {
            EXPECT_EQ(DismissProgressPanel(game), "");
        }
        EXPECT_EQ(game.WaitForView(Expected()), "") << "the next level";
        EXPECT_EQ(game.Windows().size(), 1u) << "no second panel";
        said += sentence;
        EXPECT_EQ(game.Output(), said);
    }
    EXPECT_FALSE(fs::exists(record.parent_path()));
}

// Level 1 completed by a player who cannot write the folder of a copy of the build: the record
// goes to the player's data folder, from the record beside the program, which stays as it was.
TEST_F(RealProgressTest, ACopyInAFolderThePlayerCannotWriteKeepsTheProgressFileInTheDataFolder) {
    const std::optional<ChildUser> player = UserBoundByPermissions();
    if (!player) GTEST_SKIP() << "no user here whom permission bits bind";
    const std::string besideRecord = RecordOf({0, 0, 3});
    folder.Write("Level.data", besideRecord);
    VornView view(BRect(0, 20, 400, 440));
    view.Draw(view.Bounds());
    const auto putBeside = [&](const fs::path& program) {
        std::ofstream(program / "Level.data") << besideRecord;
    };
    RealGame game(ViewImage(view).copy(), {.prepare = putBeside, .user = player});
    const std::string solution = ShippedSolutions().at(0);
    game.Type({"ctrl+n"});
    game.Type(KeysOf(solution));
    view.StartGame();
    for (const char move : solution) view.DoMove(move);
    ASSERT_EQ(int{view.level}, 2) << "the shipped solution solves level 1";

    EXPECT_EQ(game.WaitForView(ViewImage(view).copy()), "") << "level 2";
    const fs::path record = game.DataFolder() / "kestrolan" / "Level.data";
    EXPECT_EQ(ReadWholeFile(record), RecordOf({1, 0, 3}));
    EXPECT_EQ(fs::status(record.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadWholeFile(game.ProgramFolder() / "Level.data"), besideRecord);
    EXPECT_EQ(std::distance(fs::directory_iterator(game.ProgramFolder()), fs::directory_iterator()),
              2)
        << "the program and the record beside it, nothing more";
    EXPECT_EQ(game.Output(), "");
}

// The installed program, run by root, who may write its folder, and a copy of the build there
// too: only the build's copy keeps the record beside itself. An installed program whose player
// has no data folder keeps it nowhere, and says so.
TEST_F(RealProgressTest, OnlyABuildCopyKeepsTheRecordBesideItselfWhenItsFolderCanBeWritten) {
    enum class Kept { kBeside, kInDataFolder, kNowhere };
    const struct {
        const char* name;
        const char* program;
        bool dataFolderFound;
        Kept kept;
    } cases[] = {
        {"installed", KESTROLAN_INSTALLED_PROGRAM, true, Kept::kInDataFolder},
        {"installed, no data folder", KESTROLAN_INSTALLED_PROGRAM, false, Kept::kNowhere},
        {"built", KESTROLAN_PROGRAM, true, Kept::kBeside},
    };
    const std::string solution = ShippedSolutions().at(0);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> environment;
        if (!row.dataFolderFound) environment.push_back("XDG_DATA_HOME=/no-such-folder/..");
        RealGame game(Expected(), {.program = row.program, .environment = environment});
        ASSERT_EQ(access(game.ProgramFolder().c_str(), W_OK), 0) << "the program's folder";
        game.Type({"ctrl+n"});
        game.Type(KeysOf(solution));
        if (row.kept == Kept::kNowhere) {
            EXPECT_EQ(DismissProgressPanel(game), "") << "the save that failed is shown";
        }
        VornView view(BRect(0, 20, 400, 440));
        view.StartGame();
        for (const char move : solution) view.DoMove(move);
        EXPECT_EQ(game.WaitForView(ViewImage(view).copy()), "") << "level 2";

        const fs::path beside = game.ProgramFolder() / "Level.data";
        const fs::path inData = game.DataFolder() / "kestrolan" / "Level.data";
        EXPECT_EQ(ReadWholeFile(beside), row.kept == Kept::kBeside ? RecordOf({1}) : "");
        EXPECT_EQ(ReadWholeFile(inData), row.kept == Kept::kInDataFolder ? RecordOf({1}) : "");
        if (row.kept == Kept::kBeside) {
            EXPECT_FALSE(fs::exists(inData.parent_path()));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(game.ProgramFolder()), {}),
                  row.kept == Kept::kBeside ? 2 : 1)
            << "the program, and nothing beside it but its record";
        const std::string said = game.Output();
        if (row.kept == Kept::kNowhere) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("XDG_DATA_HOME"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

// Two copies of the build in one folder, each on its own display, complete a level each (the
// first copy level 1, the second level 2); the save that starts first has its flushes to the disk
// slowed by strace, and the other copy's last move comes while that save is writing. Both
// levels end in the record, whichever copy saves first, and neither copy says anything.
TEST_F(RealProgressTest, TwoCopiesInOneFolderSavingAtOnceKeepBothLevels) {
    const std::string strace = FindProgram("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed";
    const std::vector<std::string> solutions = ShippedSolutions();
    for (const int firstToSave : {0, 1}) {
        SCOPED_TRACE(testing::Message()
                     << "the copy playing level " << firstToSave + 1 << " saves first");
        RealGame one(Expected());
        RealGame two(Expected(), {.copyTo = one.ProgramFolder() / "kestrolan-2"});
        RealGame* games[2] = {&one, &two};
        std::vector<QImage> after[2];
        for (int copy = 0; copy < 2; copy++) {
            // The moves of its level but the last, then the last one alone.
            const std::string& solution = solutions.at(static_cast<size_t>(copy));
            VornView view(BRect(0, 20, 400, 440));
            view.StartGame();
            games[copy]->Type({"ctrl+n"});
            if (copy == 1) {
                view.NextLevel();
                games[copy]->Type({"Prior"});
            }
            for (const char move : solution.substr(0, solution.size() - 1)) view.DoMove(move);
            games[copy]->Type(KeysOf(solution.substr(0, solution.size() - 1)));
            after[copy].push_back(ViewImage(view).copy());
            view.DoMove(solution.back());
            ASSERT_EQ(int{view.level}, copy + 2) << "the shipped solution solves its level";
            after[copy].push_back(ViewImage(view).copy());
            ASSERT_EQ(games[copy]->WaitForView(after[copy][0]), "") << "one move from the end";
        }

        const int first = firstToSave, second = 1 - firstToSave;
        const TemporaryFolder traceFolder("kestrolan-trace");
        const fs::path traceLog = traceFolder.Path() / "strace.txt";
        ChildProcess tracer(
            strace,
            {"-f", "-p", std::to_string(games[first]->ProcessId()), "-e", "trace=fsync", "-e",
             "inject=fsync:delay_enter=1500000", "-o", "/dev/null"},
            CleanEnvironment(), traceFolder.Path(), traceLog);
        if (!WaitUntil([&] {
                return ReadWhole(traceLog).find("attached") != std::string::npos ||
                       !tracer.Running();
            }) ||
            !tracer.Running()) {
            GTEST_SKIP() << "strace cannot trace the game here (" << tracer.Fate()
                         << "); it said: " << ReadWhole(traceLog);
        }
        const auto lastKey = [&](int copy) {
            const std::string& solution = solutions.at(static_cast<size_t>(copy));
            games[copy]->Type(KeysOf(solution.substr(solution.size() - 1)));
        };
        lastKey(first);
        ASSERT_TRUE(WaitUntil([&] { return !NewCopiesLeft(one.ProgramFolder()).empty(); }))
            << "the first save never began writing";
        lastKey(second);
        for (int copy = 0; copy < 2; copy++) {
            EXPECT_EQ(games[copy]->WaitForView(after[copy][1]), "")
                << "the next level, for the copy that played level " << copy + 1;
        }
        tracer.Stop(1s);

        // The save that found the record busy is tried again once the other has let go.
        EXPECT_TRUE(WaitUntil([&] {
            return ReadWholeFile(one.ProgramFolder() / "Level.data") == RecordOf({1, 2});
        })) << ReadWholeFile(one.ProgramFolder() / "Level.data");
        EXPECT_EQ(NewCopiesLeft(one.ProgramFolder()), "");
        EXPECT_EQ(one.Output(), "");
        EXPECT_EQ(two.Output(), "");
    }
}

// Another process holds the record's folder, as `flock FOLDER sleep 60` does. The game goes on to
// the next level at once and takes keys there, and saves the completion by itself once the folder
// is let go. Quit while it is held, the game ends within a short while: the completion is saved
// if the folder is let go meanwhile, and said on stderr if it is not.
TEST_F(RealProgressTest, AFolderHeldByAnotherProcessNeverHoldsUpTheGame) {
    const std::string flock = FindProgram("flock");
    if (flock.empty()) GTEST_SKIP() << "flock is not installed";
    enum class LetGo { kWhilePlaying, kAsTheGameQuits, kNever };
    const struct {
        const char* name;
        LetGo letGo;
    } cases[] = {{"let go while playing", LetGo::kWhilePlaying},
                 {"let go as the game quits", LetGo::kAsTheGameQuits},
                 {"held through the quit", LetGo::kNever}};
    const std::string solution = ShippedSolutions().at(0);
    VornView view(BRect(0, 20, 400, 440));
    view.StartGame();
    for (const char move : solution + "d") view.DoMove(move);
    ASSERT_EQ(int{view.level}, 2) << "the shipped solution solves level 1";
    const QImage movedInLevelTwo = ViewImage(view).copy();

    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RealGame game(Expected());
        const fs::path record = game.ProgramFolder() / "Level.data";
        // -o: the lock is flock's own, not its child's, so that stopping flock lets go.
        std::optional<ChildProcess> holder(
            std::in_place, flock,
            std::vector<std::string>{"-o", game.ProgramFolder(), "sleep", "60"}, CleanEnvironment(),
            game.ProgramFolder(), "");
        ASSERT_TRUE(WaitUntil([&] {
            return folder_lock(record.c_str(), 0ms).Error().code == EWOULDBLOCK;
        })) << "flock never took the folder";

        game.Type({"ctrl+n"});
        game.Type(KeysOf(solution + "d"));
        EXPECT_EQ(game.WaitForView(movedInLevelTwo), "") << "level 2, and a move in it";
        EXPECT_FALSE(fs::exists(record));
        switch (row.letGo) {
            case LetGo::kWhilePlaying:
                holder.reset();
                EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(record) == RecordOf({1}); }))
                    << "saved without a key";
                game.Type({"ctrl+q"});
                break;
            case LetGo::kAsTheGameQuits:
                game.Type({"ctrl+q"});
                holder.reset();
                break;
            case LetGo::kNever:
                game.Type({"ctrl+q"});
                break;
        }
        const std::optional<int> status = game.WaitForExit();
        ASSERT_TRUE(status.has_value()) << "the game still runs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        const std::string said = game.Output();
        if (row.letGo == LetGo::kNever) {
            EXPECT_FALSE(fs::exists(record));
            EXPECT_EQ(said,
                      "Kestrolan: level 1 was completed but not saved, as the game quits: "
                      "another copy of the game kept the progress file " +
                          record.string() + " busy until the end.\n");
        } else {
            EXPECT_EQ(ReadWholeFile(record), RecordOf({1}));
            EXPECT_EQ(said, "");
        }
        EXPECT_EQ(NewCopiesLeft(game.ProgramFolder()), "");
    }
}

// A save fails (a folder stands in the record's place), at level 44, where the congratulation
// follows, and for a record deep in a folder, whose path is 3,900 characters long. Each panel
// belongs to the game's window, opens over it and fits on the screen; stderr keeps the path whole.
TEST_F(RealProgressTest, EveryPanelOpensOverTheGamesWindowAndWithinTheScreen) {
    constexpr int kScreenWidth = 1024, kScreenHeight = 768;
    const struct {
        const char* name;
        int level;
        size_t pathLength;  // of the program's folder; 0: the harness's own
        std::vector<std::string> panels;
    } cases[] = {
        {"a failed save at level 44, then the congratulation",
         44,
         0,
         {"Progress", "Congratulations"}},
        {"a failed save of a record with a long path", 1, 3900, {"Progress"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const TemporaryFolder deep("kestrolan-deep");
        fs::path folder = deep.Path();
        while (row.pathLength > 0 && folder.string().size() + 201 < row.pathLength) {
            folder /= std::string(200, 'd');
        }
        if (row.pathLength > 0) {
            folder /= std::string(row.pathLength - folder.string().size() - 1, 'e');
            fs::create_directories(folder);
        }
        RealGame game(Expected(), {.copyTo = row.pathLength > 0 ? folder / "kestrolan" : fs::path(),
                                   .screen = std::to_string(kScreenWidth) + "x" +
                                             std::to_string(kScreenHeight) + "x24"});
        // The record cannot be written: a folder stands in its place.
        const fs::path record = game.ProgramFolder() / "Level.data";
        fs::create_directory(record);
        game.Type({"ctrl+n"});
        if (row.level > 1) {
            game.Type(std::vector<std::string>(static_cast<size_t>(row.level - 1), "Prior"));
        }
        game.Type(KeysOf(ShippedSolutions().at(static_cast<size_t>(row.level - 1))));
        const TopLevel main = game.MainWindow();
        for (const std::string& title : row.panels) {
            SCOPED_TRACE(title);
            const auto placed = [&](const TopLevel& panel) {
                uint32_t owner = 0;
                const std::string transientFor =
                    game.Display().Property(panel.id, "WM_TRANSIENT_FOR");
                ASSERT_EQ(transientFor.size(), sizeof owner);
                std::memcpy(&owner, transientFor.data(), sizeof owner);
                EXPECT_EQ(owner, main.id) << "the panel belongs to the game's window";
                EXPECT_GE(panel.x, 0);
                EXPECT_GE(panel.y, 0);
                EXPECT_LE(panel.x + panel.width, kScreenWidth);
                EXPECT_LE(panel.y + panel.height, kScreenHeight);
                const int centreX = panel.x + panel.width / 2, centreY = panel.y + panel.height / 2;
                EXPECT_TRUE(centreX >= main.x && centreX < main.x + main.width &&
                            centreY >= main.y && centreY < main.y + main.height)
                    << "over the window";
            };
            ASSERT_EQ(game.DismissPanel(title, "Return", placed), "");
        }
        EXPECT_NE(game.Output().find(record.string() + ": " + std::strerror(EISDIR)),
                  std::string::npos)
            << "stderr names the record by its whole path";
    }
}

}  // namespace

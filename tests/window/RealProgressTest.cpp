// The real program's progress file where the fault shows only outside the test process: a FIFO
// in the record's place at start-up, a limit on file sizes with SIGXFSZ at its default, and an
// installed copy run by a user whom permission bits bind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

namespace fs = std::filesystem;

// The xdotool names of the arrow keys that play `moves` (u, d, l, r).
std::vector<std::string> KeysOf(const std::string& moves) {
    std::vector<std::string> keys;
    for (const char move : moves) {
        keys.push_back(move == 'u' ? "Up" : move == 'd' ? "Down" : move == 'l' ? "Left" : "Right");
    }
    return keys;
}

// Waits for the panel that says what went wrong with the progress file, the game's second
// window, and closes it with Return; false when none opens or it stays open.
bool DismissProgressPanel(const RealGame& game) {
    std::optional<TopLevel> panel;
    const bool opened = game.WaitFor([&] {
        for (const TopLevel& window : game.Windows()) {
            if (window.name == "Progress") panel = window;
        }
        return panel.has_value();
    });
    if (!opened || game.Windows().size() != 2) return false;
    game.TypeInto(panel->id, {"Return"});
    return game.WaitFor([&] { return game.Windows().size() == 1; });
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
TEST_F(RealProgressTest, AFifoInTheRecordsPlaceStillLetsTheGameStart) {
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
TEST_F(RealProgressTest, UnderAFileSizeLimitCompletingALevelKeepsTheGameAndTheRecord) {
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
    ASSERT_TRUE(DismissProgressPanel(game));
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
                                 ": " + std::strerror(EFBIG) + ".\n";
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
                                 ": " + std::strerror(EACCES) + ".\n";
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
            EXPECT_TRUE(DismissProgressPanel(game));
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
TEST_F(RealProgressTest, ACopyInAFolderThePlayerCannotWriteKeepsTheRecordInTheDataFolder) {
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
            EXPECT_TRUE(DismissProgressPanel(game)) << "the save that failed is shown";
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
            EXPECT_EQ(games[copy]->WaitForView(after[copy][1], 30s), "")
                << "the next level, for the copy that played level " << copy + 1;
        }
        tracer.Stop(1s);

        EXPECT_EQ(ReadWholeFile(one.ProgramFolder() / "Level.data"), RecordOf({1, 2}));
        EXPECT_EQ(NewCopiesLeft(one.ProgramFolder()), "");
        EXPECT_EQ(one.Output(), "");
        EXPECT_EQ(two.Output(), "");
    }
}

}  // namespace

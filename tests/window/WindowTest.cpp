// The game's window in process: its menus, the command dispatch, the About panel and quitting.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "File.h"
#include "GameBoard.h"
#include "KitTesting.h"
#include "ViewImage.h"
#include "VornWindow.h"

namespace {

// Drives a real window in process: a test posts a command code, lets the kit work through its
// queue, then reads the view's state and the recorded alerts. The folder and the recorder are
// declared before the window, so both are in place when its constructor runs.
class WindowTest : public testing::Test {
protected:
    // The view reference is bound through the window pointer, so `window` has to stay declared
    // before `view`. Pumping events here lets work queued during construction finish before a test
    // body starts.
    WindowTest() : window(new VornWindow()), view(*window->gameView) { ProcessKitEvents(); }

    // Posting just queues the code; the pump delivers it, along with commands that its handling
    // posts in turn, so a test can check the result on the next line.
    void Send(uint32 code) {
        window->PostMessage(code);
        ProcessKitEvents();
    }

    ProgramFolder folder;
    AlertRecorder alerts;
    VornWindow* window;  // the kit's from construction on
    VornView& view;
};

TEST_F(WindowTest, MenusHoldTheCommandsInOrderWithTheirShortcuts) {
    QMenuBar* bar = MenuBarOf(*window);
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> seen;
    for (QAction* menuAction : bar->actions()) {
        seen.push_back("[" + menuAction->text().toStdString() + "]");
        for (QAction* item : menuAction->menu()->actions()) {
            // Menus and items are flattened into one list so that a single comparison covers
            // order, separators and shortcuts: a menu becomes "[Game]", an item "New game Ctrl+N".
            seen.push_back(item->isSeparator() ? "-"
                                               : item->text().toStdString() + " " +
                                                     item->shortcut().toString().toStdString());
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"[Game]", "New game Ctrl+N", "Restart level Ctrl+R", "-",
                                        "Temporary game save Ctrl+S", "Temporary game load Ctrl+L",
                                        "-", "Quit Ctrl+Q", "[Help]", "About Ctrl+A"}));
}

TEST_F(WindowTest, TheViewSitsUnderTheMenuBarAtFullSizeWithTheFocus) {
    QWidget* shown = WidgetOf(view);
    ASSERT_NE(shown, nullptr);
    // A BRect includes both its edges, so one from (0, 20) to (400, 440) covers 401 by 421 pixels.
    EXPECT_EQ(shown->width(), 401);
    EXPECT_EQ(shown->height(), 421);
    // Qt's bottom() is the last row inside the bar: a bar 20 pixels high at y 0 has its bottom at
    // 19, and the first free row is 20.
    EXPECT_GE(shown->y(), MenuBarOf(*window)->geometry().bottom() + 1);
    EXPECT_GE(shown->y(), 20);
    EXPECT_TRUE(view.IsFocus());
    // Tab is the key by which Qt moves the focus between widgets; the view must still have it
    // afterwards, or the arrow keys would stop reaching the game.
    QTest::keyClick(shown, Qt::Key_Tab);
    QTest::keyClick(shown, Qt::Key_Escape);
    ProcessKitEvents();
    EXPECT_TRUE(view.IsFocus());
}

TEST_F(WindowTest, NewGameStartsAtLevelOneFromAnywhere) {
    Send(GAME_NEW);
    EXPECT_TRUE(view.inGame);
    view.NextLevel();
    // Marks level 1 as completed by hand: a new game goes back to level 1 but must keep the record
    // of completed levels.
    view.levelsCompleted[0] = 1;
    Send(GAME_NEW);
    EXPECT_EQ(view.level, 1);
    EXPECT_EQ(view.levelsCompleted[0], 1);
}

TEST_F(WindowTest, RestartDuringAGameReloadsTheLevel) {
    Send(GAME_NEW);
    view.NextLevel();
    view.DoMove('u');
    // Saving after the move puts a position from the middle of play into savedBoard. The last
    // check needs both boards equal, so a restart that reloads one of them and not the other
    // fails.
    view.SaveState();
    Send(GAME_RESTART);
    EXPECT_EQ(view.level, 2);
    EXPECT_EQ(view.moves, 0u);
    EXPECT_EQ(view.boxesNeeded, view.endCount);
    EXPECT_EQ(std::memcmp(view.board, view.savedBoard, sizeof view.board), 0);
}

TEST_F(WindowTest, RestartAtTheTitleStartsAGameOnceTheCurrentMessageIsDone) {
    BMessage restart(GAME_RESTART);
    // Calling the handler directly bypasses the queue, which makes the moment between handling the
    // restart and starting the new game visible. Send would run through both.
    window->MessageReceived(&restart);
    EXPECT_FALSE(view.inGame) << "the new game is posted, not started at once";
    ProcessKitEvents();
    EXPECT_TRUE(view.inGame);
    EXPECT_EQ(view.level, 1);
}

TEST_F(WindowTest, SaveAndLoadDoNothingAtTheTitle) {
    view.RestartLevel();  // the board of level 1 under the title state
    view.DoMove('u');
    CellCode board[kCellCount], saved[kCellCount];
    std::memcpy(board, view.board, sizeof board);
    std::memcpy(saved, view.savedBoard, sizeof saved);
    // One cell changed by hand serves both checks: a save let through would copy it into
    // savedBoard, and a load let through would wipe it from the board.
    view.board[CellIndex(0, 0)] = CELL_CHUNK;
    Send(GAME_SAVE);
    EXPECT_EQ(std::memcmp(saved, view.savedBoard, sizeof saved), 0);
    Send(GAME_LOAD);
    EXPECT_EQ(view.board[CellIndex(0, 0)], CELL_CHUNK);
    EXPECT_FALSE(view.inGame);
}

TEST_F(WindowTest, SaveAndLoadDuringAGameRestoreThePosition) {
    Send(GAME_NEW);
    for (char direction : std::string("uldr")) view.DoMove(direction);
    Send(GAME_SAVE);
    CellCode saved[kCellCount];
    std::memcpy(saved, view.board, sizeof saved);
    for (char direction : std::string("uuddlr")) view.DoMove(direction);
    Send(GAME_LOAD);
    EXPECT_EQ(std::memcmp(saved, view.board, sizeof saved), 0);
}

TEST_F(WindowTest, AboutShowsTheVersionAndOneButton) {
    Send(HELP_ABOUT);
    ASSERT_EQ(alerts.shown.size(), 1u);
    const AlertRecorder::Shown& about = alerts.shown[0];
    EXPECT_EQ(about.title, "About");
    // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
    // with".
    EXPECT_EQ(about.text.rfind("Kestrolan v1.10 [for BeOS] : ", 0), 0u) << about.text;
    EXPECT_GT(about.text.size(), std::strlen("Kestrolan v1.10 [for BeOS] : ")) << "a credit";
    EXPECT_LE(about.text.size(), 99u);
    EXPECT_EQ(about.buttons, std::vector<std::string>{"Cool"});
    EXPECT_EQ(about.type, B_INFO_ALERT);
}

TEST_F(WindowTest, ACommandPostedWhileAPanelIsOpenWaitsForIt) {
    // Starts as true so that the test also fails if the panel never opens and the callback does
    // not run.
    bool startedWhileOpen = true;
    alerts.whileOpen = [&] {
        window->PostMessage(GAME_NEW);
        ProcessKitEvents();
        startedWhileOpen = view.inGame;
    };
    // The pump inside Send opens the panel, and once that closes it goes on to the waiting
    // GAME_NEW, so the game has started by the time Send returns.
    Send(HELP_ABOUT);
    EXPECT_FALSE(startedWhileOpen);
    EXPECT_TRUE(view.inGame);
}

TEST_F(WindowTest, UnknownCodesChangeNothing) {
    Send(GAME_NEW);
    view.DoMove('u');
    CellCode board[kCellCount];
    std::memcpy(board, view.board, sizeof board);
    const uint32 moves = view.moves;
    for (uint32 code : {uint32{0}, CommandCode("GMxx"), CommandCode("HLzz"), uint32{0xFFFFFFFF}}) {
        Send(code);
    }
    EXPECT_EQ(std::memcmp(board, view.board, sizeof board), 0);
    EXPECT_EQ(view.moves, moves);
    EXPECT_TRUE(alerts.shown.empty());
}

// The lines of `said`, each without the program's name that starts it on stderr.
std::vector<std::string> SentencesOf(const std::string& said) {
    std::vector<std::string> sentences;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kName = "Kestrolan: ";
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(line.rfind(kName, 0), 0u) << line;
        sentences.push_back(line.substr(kName.size()));
    }
    return sentences;
}

// The panel shows the sentence said on stderr, begun with a capital.
void ExpectProgressPanel(const AlertRecorder::Shown& panel, std::string sentence) {
    // The parameter is a copy, so the caller's sentence keeps its small letter; it must not be
    // empty. The cast is needed because toupper is undefined for negative char values.
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    EXPECT_EQ(panel.title, "Progress");
    EXPECT_EQ(panel.text, sentence);
    EXPECT_EQ(panel.buttons, std::vector<std::string>{"Okay"});
    EXPECT_EQ(panel.type, B_WARNING_ALERT);
}

// A save that fails is said on stderr each time and shown in a panel once a run for each cause
// (here a full disk twice, then a folder in the record's place); play goes on after it.
TEST_F(WindowTest, AFailedSaveIsShownInAPanelOnceARunForEachCause) {
    Send(GAME_NEW);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // Lowers the soft limit alone, so the process may raise it again afterwards. Until then a
    // write that would take a file past 10 bytes fails.
    tiny.rlim_cur = 10;
    int panelsWhileLevelOne = -1;
    // The panel waits for the player: another copy of the game must get its turn meanwhile.
    bool othersWaitedOnThePanel = false;
    alerts.whileOpen = [&] {
        // With a wait of zero the lock is tried at once, and it fails if the game still holds the
        // folder while its panel is open. The `||` below keeps a failure from an earlier panel.
        const folder_lock other(folder.File("Level.data").c_str(), std::chrono::milliseconds(0));
        othersWaitedOnThePanel = othersWaitedOnThePanel || other.Error().Failed();
    };
    const std::string said = StderrOf([&] {
        setrlimit(RLIMIT_FSIZE, &tiny);
        for (const int level : {1, 2}) {
            PlaceOnePushLevel(view, level);
            view.DoMove('r');
            if (level == 1) panelsWhileLevelOne = static_cast<int>(alerts.shown.size());
        }
        // The limit has to be lifted before the third save, or that save could fail for the old
        // cause instead of the folder now standing in the record's place.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::filesystem::create_directory(folder.File("Level.data"));
        PlaceOnePushLevel(view, 3);
        view.DoMove('r');
    });
    EXPECT_EQ(panelsWhileLevelOne, 1);
    EXPECT_FALSE(othersWaitedOnThePanel);
    EXPECT_EQ(view.level, 4) << "play goes on";
    const std::vector<std::string> sentences = SentencesOf(said);
    // Three failed saves give three sentences but two panels: the second sentence repeats the
    // first and gets none, so the second panel is matched with sentences[2].
    ASSERT_EQ(sentences.size(), 3u) << said;
    EXPECT_EQ(sentences[0], sentences[1]);
    ASSERT_EQ(alerts.shown.size(), 2u);
    ExpectProgressPanel(alerts.shown[0], sentences[0]);
    ExpectProgressPanel(alerts.shown[1], sentences[2]);
}

// A record that cannot be read in full at start-up is shown once the window is up and drawn.
TEST(WindowStartTest, AProgressFileDamagedAtStartIsShownOnceTheWindowIsUp) {
    ProgramFolder folder;
    AlertRecorder alerts;
    folder.Write("Level.data", "1 2 x ");
    std::optional<VornView> titleScreen;
    VornWindow* window = nullptr;
    bool drawnWhenShown = false;
    alerts.whileOpen = [&] {
        // Shown during the window's construction, the panel would find it not there yet.
        drawnWhenShown = window != nullptr && !window->IsHidden() &&
                         ViewImage(*window->gameView) == ViewImage(*titleScreen);
    };
    const std::string said = StderrOf([&] {
        // This reference view meets the damaged record as well, which is why two equal sentences
        // are expected below although one panel is shown. It is built inside StderrOf so that its
        // sentence is captured too.
        titleScreen.emplace(BRect(0, 20, 400, 440));
        titleScreen->Draw(titleScreen->Bounds());
        window = new VornWindow();
        EXPECT_TRUE(alerts.shown.empty()) << "nothing before the window is up";
        ProcessKitEvents();
    });
    const std::vector<std::string> sentences = SentencesOf(said);
    ASSERT_EQ(sentences.size(), 2u) << said;
    EXPECT_EQ(sentences[0], sentences[1]);
    ASSERT_EQ(alerts.shown.size(), 1u);
    ExpectProgressPanel(alerts.shown[0], sentences[1]);
    EXPECT_TRUE(drawnWhenShown);
    // The window belongs to the kit, so it is asked to quit rather than deleted, and the pump
    // completes that while the folder and the recorder still exist.
    window->Quit();
    ProcessKitEvents();
}

// Quitting ends the application's loop; each case runs in a child process of its own.
using WindowQuitTest = WindowTest;

TEST_F(WindowQuitTest, QuitAndTheCloseBoxEndTheLoopAndWriteNothing) {
    const auto endsTheLoop = [this](bool closeBox) {
        if (closeBox) {
            WidgetOf(*window)->close();
        } else {
            window->PostMessage(GAME_QUIT);
        }
        be_app->Run();
        // Reached once Run has returned, so exiting at all shows that the loop ended. The status
        // tells the rest: 2 if a progress file was written, 0 if not.
        std::exit(std::filesystem::exists(folder.File("Level.data")) ? 2 : 0);
    };
    // EXPECT_EXIT runs the lambda in a child process, so std::exit leaves the parent and its
    // window intact for the second case.
    EXPECT_EXIT(endsTheLoop(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(endsTheLoop(true), testing::ExitedWithCode(0), "");
}

}  // namespace

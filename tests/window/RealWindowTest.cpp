// The real program in a real window under Xvfb: keys and shortcuts typed by xdotool, the screen
// compared pixel for pixel with a headless view painted through the same keys. That view runs the
// same game code, so these tests prove the window layer (keys, menus, what reaches the screen)
// and nothing about the rules or the painters, which the game's own suites pin.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "GameBoard.h"
#include "InterfaceDefs.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

std::string SolutionOf(int level) {
    std::ifstream in(KESTROLAN_SOLUTIONS);
    std::string line;
    for (int i = 0; i < level; i++) std::getline(in, line);
    return line;
}

// The names of the files in `folder`, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A key as xdotool names it, and the byte that the view's KeyDown receives for it.
struct Key {
    const char* name;
    char byte;
};
constexpr Key kUp{"Up", B_UP_ARROW}, kDown{"Down", B_DOWN_ARROW}, kLeft{"Left", B_LEFT_ARROW},
    kRight{"Right", B_RIGHT_ARROW}, kReturn{"Return", B_ENTER}, kKeypadEnter{"KP_Enter", B_ENTER},
    kPageUp{"Prior", B_PAGE_UP}, kPageDown{"Next", B_PAGE_DOWN};

Key KeyOf(char direction) {
    switch (direction) {
        case 'u':
            return kUp;
        case 'd':
            return kDown;
        case 'l':
            return kLeft;
        default:
            return kRight;
    }
}

class RealWindowTest : public testing::Test {
protected:
    void SetUp() override {
        expected.Draw(expected.Bounds());
        game = std::make_unique<RealGame>(Expected());
    }

    QImage Expected() const { return ViewImage(expected).copy(); }

    // Types the keys into the real game and gives the same bytes to the headless view.
    void Press(const std::vector<Key>& keys) {
        std::vector<std::string> names;
        for (const Key& key : keys) {
            names.push_back(key.name);
            expected.KeyDown(&key.byte, 1);
        }
        game->Type(names);
    }
    void Moves(const std::string& directions) {
        std::vector<Key> keys;
        for (char direction : directions) keys.push_back(KeyOf(direction));
        Press(keys);
    }
    // Types a menu shortcut into the real game and does its command on the headless view.
    void Shortcut(const char* keys, const std::function<void(VornView&)>& command) {
        command(expected);
        game->Type({keys});
    }
    void NewGame() {
        Shortcut("ctrl+n", [](VornView& view) { view.StartGame(); });
    }

    // Both views must now show the same picture.
    void ExpectSameView(const char* after) {
        EXPECT_EQ(game->WaitForView(Expected()), "") << "after " << after;
    }

    // For the headless view, which keeps its progress apart from the real program's.
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView expected{BRect(0, 20, 400, 440)};
    std::unique_ptr<RealGame> game;
};

TEST_F(RealWindowTest, TheTitleScreenShowsUnderTheMenuBar) {
    const TopLevel window = game->MainWindow();
    EXPECT_EQ(window.x, 100);
    EXPECT_EQ(window.y, 100);
    EXPECT_GE(game->ViewOffsetY(), 20) << "the view must not hide under the menu bar";
    EXPECT_EQ(window.height, game->ViewOffsetY() + kViewHeight) << "nothing under the view";
    ExpectSameView("starting");
    EXPECT_EQ(game->Windows().size(), 1u);
}

TEST_F(RealWindowTest, NewGameMovesAPushAndEnterPaintAsTheViewDoes) {
    NewGame();
    ExpectSameView("New game");

    // The solution up to its first push.
    const std::string solution = SolutionOf(1);
    size_t push = 0;
    for (; push < solution.size(); push++) {
        const char step = solution[push];
        const int aheadX = expected.playerX + (step == 'r') - (step == 'l');
        const int aheadY = expected.playerY + (step == 'd') - (step == 'u');
        const bool pushes = expected.board[CellIndex(aheadX, aheadY)] == CELL_BOX;
        Moves(std::string(1, step));
        if (pushes) break;
    }
    ASSERT_LT(push, solution.size()) << "level 1's solution pushes a box";
    ExpectSameView("moves up to a push");
    Moves("ul");  // whether blocked or not, each counts as a move
    ExpectSameView("two more moves");

    Press({kReturn});
    ExpectSameView("Return");
    Moves("d");
    Press({kKeypadEnter});
    ExpectSameView("keypad Enter");
}

TEST_F(RealWindowTest, PageUpAndPageDownChangeTheLevel) {
    NewGame();
    Press({kPageUp});
    ExpectSameView("Page Up");
    Press({kPageUp, kPageUp, kPageDown});
    ExpectSameView("Page Up twice and Page Down");
    ASSERT_EQ(int{expected.level}, 3);
    Press({kPageDown, kPageDown, kPageDown});
    Moves("r");  // shows that the level stays at 1
    ExpectSameView("Page Down past level 1");
}

TEST_F(RealWindowTest, TemporaryGameSaveAndLoadRestoreThePositionAndRestartReloads) {
    NewGame();
    Moves("dl");
    Shortcut("ctrl+s", [](VornView& view) { view.SaveState(); });
    Moves("rruu");
    ExpectSameView("moves after saving");
    Shortcut("ctrl+l", [](VornView& view) { view.LoadState(); });
    ExpectSameView("Temporary game load");
    Moves("u");
    Shortcut("ctrl+r", [](VornView& view) { view.RestartLevel(); });
    ExpectSameView("Restart level");
}

TEST_F(RealWindowTest, CompletingLevelOneShowsLevelTwoAndRecordsItBesideTheProgram) {
    NewGame();
    Moves(SolutionOf(1));
    ASSERT_EQ(int{expected.level}, 2) << "the shipped solution solves level 1";
    ExpectSameView("level 1's solution");

    std::string record = "1 ";
    for (int i = 1; i < kLevelCount; i++) record += "0 ";
    std::ifstream in(game->ProgramFolder() / "Level.data");
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, record);
    EXPECT_EQ(FilesIn(game->ProgramFolder()),
              (std::vector<std::string>{"Level.data", "kestrolan"}));
    EXPECT_TRUE(FilesIn(game->StartFolder()).empty());
}

TEST_F(RealWindowTest, AboutOpensASecondWindowThatItsKeysClose) {
    NewGame();
    Moves("d");
    for (const char* answer : {"Return", "space"}) {
        SCOPED_TRACE(answer);
        game->Type({"ctrl+a"});
        const auto beside = [&](const TopLevel&) {
            EXPECT_EQ(game->Windows().size(), 2u) << "the game's window and About";
        };
        ASSERT_EQ(game->DismissPanel("About", answer, beside), "");
        EXPECT_EQ(game->Windows().size(), 1u) << "a window besides the game's is left open";
    }
    ExpectSameView("closing About");
    Moves("r");
    ExpectSameView("a move after About");
}

// What desktops know the window by on X: its icon, the pictures that the install puts in the icon
// theme, at each size it carries, which come just after the first frame; the desktop entry's
// name; and its class, which the entry names.
TEST_F(RealWindowTest, TheWindowCarriesTheInstalledIconAndNamesItsDesktopEntry) {
    const uint32_t window = game->MainWindow().id;
    // Width, height, then that many pixels as ARGB, for one size after another.
    std::string icon;
    ASSERT_TRUE(game->WaitFor([&] {
        icon = game->Display().Property(window, "_NET_WM_ICON");
        return !icon.empty();
    })) << "the window has no icon";
    std::vector<uint32_t> words(icon.size() / 4);
    std::memcpy(words.data(), icon.data(), words.size() * 4);
    std::vector<uint32_t> sizes;
    for (size_t at = 0; at + 2 <= words.size();) {
        const uint32_t width = words[at], height = words[at + 1];
        at += 2;
        ASSERT_LE(at + size_t{width} * height, words.size()) << "a truncated icon";
        QImage shown(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        for (uint32_t y = 0; y < height; y++, at += width) {
            std::memcpy(shown.scanLine(static_cast<int>(y)), &words[at], width * 4);
        }
        const QString installed = QString(KESTROLAN_ICON_THEME "/%1x%2/apps/%3.png")
                                      .arg(width)
                                      .arg(height)
                                      .arg(KESTROLAN_DESKTOP_ENTRY);
        EXPECT_EQ(shown, QImage(installed).convertToFormat(QImage::Format_ARGB32))
            << "the " << width << " x " << height << " icon differs from "
            << installed.toStdString();
        sizes.push_back(width);
    }
    for (const uint32_t size : {16u, 32u, 48u}) {
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end())
            << "no " << size << " x " << size << " icon, which title bars and switchers use";
    }

    for (const char* property : {"_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"}) {
        EXPECT_EQ(game->Display().Property(window, property), KESTROLAN_DESKTOP_ENTRY) << property;
    }

    // The class is the second of its two strings.
    const std::string names = game->Display().Property(window, "WM_CLASS");
    const size_t end = names.find('\0');
    ASSERT_NE(end, std::string::npos) << names;
    const std::string windowClass = names.substr(end + 1, names.find('\0', end + 1) - end - 1);
    std::ifstream entry(KESTROLAN_DESKTOP_TEMPLATE);
    std::string named;
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with("StartupWMClass=")) named = line.substr(line.find('=') + 1);
    }
    EXPECT_EQ(named, windowClass);
}

// How the user ends the program, during a game and after a move.
struct Ending {
    const char* name;
    std::function<void(RealGame&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class EndingTest : public RealWindowTest, public testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, EndsWithStatusZeroAndWritesNothing) {
    NewGame();
    Moves("d");
    ExpectSameView("a move");
    GetParam().end(*game);
    const std::optional<int> status = game->WaitForExit();
    ASSERT_TRUE(status.has_value()) << "the program still runs";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(FilesIn(game->ProgramFolder()), std::vector<std::string>{"kestrolan"});
    EXPECT_TRUE(FilesIn(game->StartFolder()).empty());
    EXPECT_EQ(game->Output(), "") << "nothing on the terminal either";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    testing::Values(Ending{"Quit", [](RealGame& game) { game.Type({"ctrl+q"}); }},
                    Ending{"CloseBox",
                           [](RealGame& game) {
                               game.Display().SendDeleteWindow(game.MainWindow().id);
                           }}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// The pictures that the real program's are compared with come from views painted after others
// in the same process: a view's pixels must not depend on what was painted before. Only a
// process of its own (as CTest runs each test) paints the first title fresh.
TEST(HeadlessPaintingTest, TheTitleScreenPaintsTheSameWhenPaintedAgain) {
    ProgramFolder folder;
    VornView first{BRect(0, 20, 400, 440)};
    first.Draw(first.Bounds());
    const QImage firstTitle = ViewImage(first).copy();
    VornView second{BRect(0, 20, 400, 440)};
    second.Draw(second.Bounds());
    EXPECT_EQ(Compare(ViewImage(second), firstTitle).Describe(), "0 pixels differ");
}

// At scale 2 the window takes 802 device pixels across and 882 or more down: at its place,
// 200 down, it would run past the bottom of a 1280 x 1024 screen, status line and all.
TEST(RealProgramTest, AtScaleTwoTheWindowMovesUpOntoTheScreenAsFarAsItMustAndKeepsItsSize) {
    TemporaryFolder root("kestrolan-scale");
    constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
    VirtualDisplay display(
        root.Path() / "xvfb.log", LastClient::kKeepsItRunning,
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24");
    const std::filesystem::path program = root.Path() / "kestrolan";
    std::filesystem::copy_file(KESTROLAN_PROGRAM, program);
    const std::filesystem::path runtime = root.Path() / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> environment = CleanEnvironment();
    for (const std::string& variable :
         {"DISPLAY=" + display.Name(), "XDG_RUNTIME_DIR=" + runtime.string(),
          "XDG_DATA_HOME=" + root.Path().string(), std::string("QT_SCALE_FACTOR=2")}) {
        environment.push_back(variable);
    }
    const std::filesystem::path output = root.Path() / "output.txt";
    ChildProcess game(program.string(), {}, environment, root.Path(), output);

    const std::optional<TopLevel> shown = WaitForWindow(display, "Kestrolan", game);
    ASSERT_TRUE(shown) << "no window (" << game.Fate() << "); the game said: " << ReadWhole(output);
    EXPECT_EQ(shown->x, 200) << "it fits across where it stands";
    EXPECT_EQ(shown->y + shown->height, kScreenHeight) << "at y " << shown->y;
    EXPECT_EQ(shown->width, 2 * kViewWidth);
    EXPECT_GE(shown->height, 2 * (kViewHeight + 20));
}

TEST(RealProgramTest, WithoutADisplayItSaysSoInOneSentenceAndFails) {
    TemporaryFolder root("kestrolan-nodisplay");
    const std::filesystem::path program = root.Path() / "kestrolan";
    std::filesystem::copy_file(KESTROLAN_PROGRAM, program);
    const std::filesystem::path output = root.Path() / "output.txt";
    std::optional<int> status;
    {
        ChildProcess run(program.string(), {}, CleanEnvironment(), root.Path(), output);
        status = run.Wait(kPatience);
    }
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_NE(WEXITSTATUS(*status), 0);
    std::ifstream in(output);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.ends_with("\n")) << said;
    EXPECT_NE(said.find("display"), std::string::npos) << said;
    EXPECT_EQ(FilesIn(root.Path()), (std::vector<std::string>{"kestrolan", "output.txt"}));
}

}  // namespace

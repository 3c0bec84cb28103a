// The real program on a Wayland display, a headless Weston: its window, found as Qt finds it, and a
// missing Qt plugin.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QLibraryInfo>
#include <algorithm>
#include <fstream>

#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

// The real program copied into a folder of its own, started on a compositor of its own.
class WaylandTest : public testing::Test {
protected:
    // With `session`, the compositor listens on the default socket, and the program is told only
    // that the session is a Wayland one, as a desktop's programs are; otherwise WAYLAND_DISPLAY
    // names the socket.
    explicit WaylandTest(bool session = false)
        : session(session),
          root("kestrolan-wayland"),
          compositor(root.Path() / "runtime", session ? "wayland-0" : "kestrolan") {
        std::filesystem::create_directory(Program().parent_path());
        std::filesystem::copy_file(KESTROLAN_PROGRAM, Program());
    }

    std::filesystem::path Program() const { return root.Path() / "program" / "kestrolan"; }
    std::filesystem::path OutputFile() const { return root.Path() / "output.txt"; }

    // With `logRequests`, the Wayland library writes the program's requests to its stderr.
    void Start(bool logRequests) {
        std::vector<std::string> environment = CleanEnvironment();
        for (const std::string& variable : compositor.ClientEnvironment()) {
            if (!session || !variable.starts_with("WAYLAND_DISPLAY=")) {
                environment.push_back(variable);
            }
        }
        if (session) environment.push_back("XDG_SESSION_TYPE=wayland");
        if (logRequests) environment.push_back("WAYLAND_DEBUG=client");
        game.emplace(Program().string(), std::vector<std::string>{}, environment, root.Path(),
                     OutputFile());
    }

    bool session;
    TemporaryFolder root;
    HeadlessCompositor compositor;
    std::optional<ChildProcess> game;
};

class WaylandWindowTest : public WaylandTest, public testing::WithParamInterface<bool> {
protected:
    WaylandWindowTest() : WaylandTest(GetParam()) {}
};

// The app_id is what a Wayland desktop matches the window to its entry, and its icon, by.
TEST_P(WaylandWindowTest, TheWindowIsTitledKestrolanNamesItsDesktopEntryAndShowsTheTitleScreen) {
    Start(/*logRequests=*/true);
    for (const char* request :
         {".set_title(\"Kestrolan\")", ".set_app_id(\"org.kestrolan.Kestrolan\")"}) {
        EXPECT_TRUE(WaitUntil([&] {
            return ReadWhole(OutputFile()).find(request) != std::string::npos;
        })) << "no request "
            << request << "; the game said: " << ReadWhole(OutputFile()).substr(0, 4000);
    }

    if (const std::string fault = HeadlessCompositor::ScreenshotFault(); !fault.empty()) {
        GTEST_SKIP() << "the requests were made; the output cannot be looked at: " << fault;
    }
    ProgramFolder folder;  // for the headless view, which keeps its progress apart
    VornView expected{BRect(0, 20, 400, 440)};
    expected.Draw(expected.Bounds());
    QImage screen;
    EXPECT_TRUE(WaitUntil([&] {
        screen = compositor.Screenshot();
        return !screen.isNull() && Find(screen, ViewImage(expected)).has_value();
    })) << "the title screen shows nowhere on the output"
        << (screen.isNull() ? " (no screenshot)" : "");
    EXPECT_TRUE(game->Running());
}

INSTANTIATE_TEST_SUITE_P(FoundBy, WaylandWindowTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheSessionType" : "WaylandDisplay";
                         });

// As on a machine without Debian's qt6-wayland: Qt's plugins, less its Wayland ones.
TEST_F(WaylandTest, WithoutQtsWaylandPluginItSaysSoInOneSentenceAndFails) {
    const std::filesystem::path plugins = root.Path() / "plugins";
    std::filesystem::create_directories(plugins / "platforms");
    const std::filesystem::path installed =
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    for (const auto& entry : std::filesystem::directory_iterator(installed / "platforms")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libqwayland")) continue;
        std::filesystem::create_symlink(entry.path(), plugins / "platforms" / name);
    }
    // Qt reads it from the program's folder.
    std::ofstream(Program().parent_path() / "qt.conf")
        << "[Paths]\nPlugins=" << plugins.string() << "\n";

    Start(/*logRequests=*/false);
    const std::optional<int> status = game->Wait(kPatience);
    ASSERT_TRUE(status.has_value()) << "the program still runs";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    const std::string said = ReadWhole(OutputFile());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Wayland display \"kestrolan\""), std::string::npos) << said;
    EXPECT_NE(said.find("qt6-wayland"), std::string::npos) << said;
}

}  // namespace

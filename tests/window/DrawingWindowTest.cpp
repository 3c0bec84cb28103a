// The real program's view where the ordinary test screens do not take it: on a screen of twice
// the pixels per unit, and on a system where fontconfig finds no font at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FrameWatch.h"
#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

// Drawn at the screen's ratio, the view shows its image pixel for pixel: a view drawn at a
// ratio of 1 and scaled up by Qt shows none of its text as drawn at 2. And the view, drawn once
// for its screen, is then left alone.
TEST(DrawingWindowTest, AtAScaleFactorOf2TheViewIsDrawnAtRatio2AndThenRests) {
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView expected{BRect(0, 20, 400, 440)};
    SetViewPixelRatio(expected, 2);
    expected.Draw(expected.Bounds());
    const QImage titleScreen = ViewImage(expected).copy();
    ASSERT_EQ(titleScreen.size(), QSize(2 * kViewWidth, 2 * kViewHeight));

    ProgramStart start;
    start.environment = {"QT_SCALE_FACTOR=2"};
    start.screen = "2000x2000x24";
    RealGame game(titleScreen, start);
    const TopLevel window = game.MainWindow();
    FrameWatch frames(game.Display().Name());
    EXPECT_TRUE(game.WaitFor([&] {
        const QImage content = game.Display().Grab(window.x, window.y, window.width, window.height);
        return Find(content, titleScreen).has_value();
    })) << "the title screen at a ratio of 2 shows nowhere in the window";

    frames.Settle(window.id);
    const long before = ContextSwitches(game.ProcessId());
    EXPECT_EQ(frames.Count(window.id, 2s), 0) << "repaints at rest";
    EXPECT_EQ(ContextSwitches(game.ProcessId()) - before, 0) << "wake-ups at rest";
}

// What a run of the real program until its window has shown the title screen comes to.
struct TitleRun {
    long peakKilobytes = 0;
    std::string said;
    std::string fate;  // what became of the program, when its window did not appear
};

// Starts the real program on a display of its own with `environment` added, waits until its
// window has drawn and gone quiet, and ends it.
TitleRun RunToTheTitleScreen(const std::vector<std::string>& environment) {
    const TemporaryFolder root("kestrolan-drawing");
    VirtualDisplay display(root.Path() / "xvfb.log");
    FrameWatch frames(display.Name());
    const std::filesystem::path runtime = root.Path() / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(root.Path() / "data");
    std::filesystem::create_directory(root.Path() / "program");
    const std::filesystem::path program = root.Path() / "program" / "kestrolan";
    std::filesystem::copy_file(KESTROLAN_PROGRAM, program);

    std::vector<std::string> variables = CleanEnvironment();
    variables.push_back("DISPLAY=" + display.Name());
    variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    variables.push_back("XDG_DATA_HOME=" + (root.Path() / "data").string());
    variables.insert(variables.end(), environment.begin(), environment.end());
    ChildProcess game(program.string(), {}, variables, root.Path(), root.Path() / "output.txt");

    const std::optional<TopLevel> window = WaitForWindow(display, "Kestrolan", game);
    TitleRun run;
    if (window) {
        frames.Settle(window->id);
        game.Stop(5s);
        run.peakKilobytes = game.PeakResidentKilobytes();
    } else {
        run.fate = game.Fate();
    }
    run.said = ReadWhole(root.Path() / "output.txt");
    return run;
}

// Without any font, Qt gives no glyphs and reports their boxes far off; the game draws what Qt
// gives, within its image, says once that its face is missing, and plays on.
TEST(DrawingWindowTest, WithNoFontAtAllTheWindowShowsAndMemoryStaysAsUsual) {
    const TemporaryFolder configuration("kestrolan-fonts");
    const std::filesystem::path noFolders = configuration.Path() / "fonts.conf";
    std::ofstream(noFolders) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                                "\"fonts.dtd\">\n<fontconfig>\n  <cachedir>"
                             << (configuration.Path() / "cache").string()
                             << "</cachedir>\n</fontconfig>\n";
    // A UTF-8 locale, so that what is said is the game's alone on every Qt.
    const TitleRun usual = RunToTheTitleScreen({"LC_ALL=C.UTF-8"});
    const TitleRun fontless =
        RunToTheTitleScreen({"LC_ALL=C.UTF-8", "FONTCONFIG_FILE=" + noFolders.string()});
    ASSERT_GT(usual.peakKilobytes, 0)
        << "the window did not appear (" << usual.fate << "); the game said: " << usual.said;
    ASSERT_GT(fontless.peakKilobytes, 0)
        << "the window did not appear (" << fontless.fate << "); the game said: " << fontless.said;
    EXPECT_LT(fontless.peakKilobytes, 2 * usual.peakKilobytes);
    EXPECT_EQ(fontless.said,
              "The font Liberation Sans is not installed, and no other font is found: text will "
              "not show as designed.\n");
}

}  // namespace

// A whole program's start-up, timed from outside through the frames its window receives.
#include "Startup.h"

#include <sys/wait.h>

#include <optional>
#include <stdexcept>

#include "FrameWatch.h"
#include "RealWindow.h"

namespace {

// Whether `window` is the program's, and shows `view` at its bottom-left corner.
bool ShowsView(const VirtualDisplay& display, uint32_t window, const QImage& view) {
    for (const TopLevel& shown : display.TopLevels()) {
        if (shown.id != window || shown.name != "Kestrolan") continue;
        // A window smaller than the view cannot hold it, and the grab below would begin outside
        // the window.
        if (shown.width < view.width() || shown.height < view.height()) return false;
        // Counting up from the bottom edge skips the menu bar: a window 446 high with a view 421
        // high is grabbed from 25 rows below its top.
        const QImage pixels = display.Grab(shown.x, shown.y + shown.height - view.height(),
                                           view.width(), view.height());
        return Compare(pixels, view).pixels == 0;
    }
    return false;
}

}  // namespace

StartupRun MeasureStartup(const VirtualDisplay& display, const std::string& program,
                          const QImage& view) {
    TemporaryFolder folder("kestrolan-bench");
    // The game takes its path from the running executable, so a copy makes this fresh folder its
    // program folder.
    const std::filesystem::path copy = folder.Path() / "kestrolan";
    std::filesystem::copy_file(program, copy);
    const std::filesystem::path runtime = folder.Path() / "runtime";
    std::filesystem::create_directory(runtime);
    // A runtime directory must belong to its user alone, whatever the umask left on it.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> environment = CleanEnvironment();
    environment.push_back("DISPLAY=" + display.Name());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());

    // Watching begins before the program starts, so that its earliest frames are not missed and
    // the watch's own setup is not timed.
    FrameWatch frames(display.Name());
    const auto start = std::chrono::steady_clock::now();
    ChildProcess running(copy.string(), {}, environment, folder.Path(), "");
    std::optional<FrameWatch::Frame> shown;
    const auto deadline = start + 10s;
    while (!shown) {
        // The deadline is shared by all frames: one that fails to match at 4 s leaves 6 s for the
        // rest.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const std::optional<FrameWatch::Frame> frame = frames.Next(left);
        if (!frame) throw std::runtime_error(program + " showed no full frame within 10 s");
        if (ShowsView(display, frame->window, view)) shown = frame;
    }

    display.SendDeleteWindow(shown->window);
    const std::optional<int> status = running.Wait(10s);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error(program + " did not end cleanly when its window was closed");
    }
    // The frame's own time stamp is used, which keeps the grab and comparison after it out of the
    // figure; 51200 kilobytes become 50 MiB.
    return {std::chrono::duration<double, std::milli>(shown->seen - start).count(),
            static_cast<double>(running.PeakResidentKilobytes()) / 1024};
}

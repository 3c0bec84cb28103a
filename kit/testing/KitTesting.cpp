// What tests and tools reach of the kit's windowing (declared in KitTesting.h).
#include "KitTesting.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "View.h"
#include "qt/KitQueue.h"
#include "qt/ViewSurface.h"
#include "qt/ViewWidget.h"
#include "qt/WindowWidget.h"

QWidget* WidgetOf(const BWindow& window) {
    return &WindowAccess::Widget(window);
}

QWidget* WidgetOf(const BView& view) {
    return ViewAccess::Surface(view).widget;
}

QMenuBar* MenuBarOf(const BWindow& window) {
    return WindowAccess::Widget(window).MenuBar();
}

void ProcessKitEvents() {
    // Enough for any test; a Draw that keeps invalidating its own view must not hang the suite.
    constexpr int kMostTurns = 100000;
    for (int turn = 0; turn < kMostTurns; turn++) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!KitQueue::Instance()->HasWork()) return;
    }
}

namespace {

// A runtime folder made for this process. Processes forked from it, which exit with a copy of it,
// leave it in place.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder() : owner_(getpid()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kit-runtime-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        setenv("XDG_RUNTIME_DIR", path_.c_str(), /*overwrite=*/1);
    }
    ~OwnRuntimeFolder() {
        if (path_.empty() || getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

private:
    pid_t owner_;
    std::string path_;
};

}  // namespace

void UseOffscreenPlatform() {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    // Lives until the process exits, however it exits.
    static const OwnRuntimeFolder folder;
}

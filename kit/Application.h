// The application: its signature, its message loop on the main thread, and the global be_app.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Looper.h"
#include "Storage.h"

class BAlert;
class ApplicationCore;

struct app_info {
    entry_ref ref;  // the running program's executable file
    std::string signature;
};

class BApplication : public BLooper {
public:
    // Becomes be_app. Without a display to show windows on (no X or Wayland display named and
    // no other platform chosen through QT_QPA_PLATFORM, none of those named that can be reached,
    // or no Qt plugin for the one reached) it says so on stderr in one sentence and ends the
    // process with status 1. It ignores SIGXFSZ, so that a write beyond the process's limit on
    // file sizes fails with EFBIG instead of ending the process.
    explicit BApplication(const char* signature);
    ~BApplication() override;

    // Runs the message loop on the calling thread; returns once the application has quit.
    thread_id Run();

    // B_QUIT_REQUESTED asks QuitRequested, then each window's QuitRequested; when all agree it
    // closes and deletes every window and ends the loop. Quit requests already queued once the
    // windows have been asked, theirs included, change nothing.
    bool QuitRequested() override;
    void Quit();

    status_t GetAppInfo(app_info* info) const;
    const char* Signature() const;

    // Names the desktop entry that describes the program: `id` is its file name without
    // ".desktop", such as "org.example.Game". Desktops match the program's windows to that entry
    // by it (Wayland's app_id), and every window shows the icon that the program carries as
    // resources in an icon theme's layout, icons/hicolor/<S>x<S>/apps/<id>.png for each size S
    // it has, from just after the first window's first frame on: decoding every size takes
    // longer than the rest of that frame. Called before the first window is created.
    void SetDesktopEntry(const char* id);

    // Test seam: the file that counts as the running program's executable, in place of the
    // real one, so that a test decides which folder is the program's. An empty path brings the
    // real one back.
    void SetExecutablePath(const char* path);

    // Test seam: while set, BAlert::Go() asks `responder` for the button pressed instead of a
    // person. The responder runs while the panel counts as open.
    using AlertResponder = std::function<int32(const BAlert& alert)>;
    void SetAlertResponder(AlertResponder responder);
    const AlertResponder& GetAlertResponder() const;

private:
    void DispatchMessage(BMessage* message) override;

    std::unique_ptr<ApplicationCore> core_;
};

extern BApplication* be_app;

// The harness that runs the real program: a private Xvfb, the program started from a fresh
// folder, keys typed by xdotool, and the screen read back over the X connection.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <QImage>
#include <QPoint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ImageDifference.h"
#include "Patience.h"

using namespace std::chrono_literals;

// The game view's size on the screen: the board and the status line under it.
constexpr int kViewWidth = 401;
constexpr int kViewHeight = 421;

// A fresh temporary folder, removed with everything in it on destruction.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Polls until `condition` holds; false on timeout.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The whole content of a file; empty when it cannot be read.
std::string ReadWhole(const std::filesystem::path& file);

// A user that a child process runs as.
struct ChildUser {
    uid_t uid;
    gid_t gid;
};

// A user whom permission bits bind: this process's own, unless it is root, whose rights pass
// them by; then "nobody". Nothing when there is no such user.
std::optional<ChildUser> UserBoundByPermissions();

// A child process, killed and reaped on destruction if it still runs; it is also killed when
// the test process dies, so that a crashed suite leaves nothing running.
class ChildProcess {
public:
    // Starts `program` (a path) with `arguments` and exactly `environment` in `folder`, its
    // standard output and error going to `output` (a file path; empty for /dev/null), or its
    // standard error to `errors` when that is given. When `passedFd` >= 0, the child gets it as
    // its descriptor 3. It starts as from a shell, with SIGXFSZ at its default whatever this
    // process does with it, and with `fileSizeLimit` as its limit on the size of the files it
    // writes (RLIMIT_FSIZE). Given a `user` other than this process's, it runs as that user
    // (which needs root).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& folder,
                 const std::filesystem::path& output, int passedFd = -1,
                 const std::filesystem::path& errors = {}, rlim_t fileSizeLimit = RLIM_INFINITY,
                 const std::optional<ChildUser>& user = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The wait status once the process has ended within `timeout`; nothing while it runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool Running() { return !Wait(0ms).has_value(); }
    // SIGTERM, then SIGKILL if it has not ended within `grace`.
    void Stop(std::chrono::milliseconds grace);

    pid_t Id() const { return pid_; }
    // The most memory the process ever held resident, in kB, once it has ended.
    long PeakResidentKilobytes() const { return peakKilobytes_; }
    // What became of the process so far, for a test that did not see what it expected: the step
    // of its start that failed, or how it ended, or that it runs.
    std::string Fate();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    long peakKilobytes_ = 0;
    // The step between fork and exec that failed, with its error; empty once the program runs.
    std::string startFailure_;
};

// How often the threads of the running `process` have left a processor, summed over all of
// them: a thread that waits for nothing never leaves one.
long ContextSwitches(pid_t process);

// The full path of `name` found along PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

// The environment of the test process without anything that chooses a display or a locale,
// tunes Qt or names the user's data folder.
std::vector<std::string> CleanEnvironment();

// A top-level X window that is mapped, as seen from the root window.
struct TopLevel {
    uint32_t id;
    std::string name;
    int x, y, width, height;
};

// What an X server does once its last client has gone.
enum class LastClient {
    kKeepsItRunning,
    // It ends (Xvfb -terminate), and it logs every client's connection and disconnection.
    kEndsIt,
};

// An Xvfb of its own on the first free display, and a connection to it.
class VirtualDisplay {
public:
    // Starts the server with a screen of `screen` (as Xvfb takes it: "640x600x24");
    // throws when it cannot be started or reached. A server that ends with its last client is
    // not watched until Watch(), so that it has no client of this process's to keep it running.
    explicit VirtualDisplay(const std::filesystem::path& logFile,
                            LastClient lastClient = LastClient::kKeepsItRunning,
                            const std::string& screen = "640x600x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Connects to the server, for the calls below. Throws when it cannot be reached.
    void Watch();
    bool Running() { return server_->Running(); }
    // For a server that logs its clients: how many connections `process` has open now.
    int ConnectionsOf(pid_t process) const;

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    // The mapped windows directly under the root, bottom first.
    std::vector<TopLevel> TopLevels() const;
    // The screen's pixels in `area` (x, y, width, height), as Format_RGB32.
    QImage Grab(int x, int y, int width, int height) const;
    // The value of the property `name` of `window` as the server holds it: bytes for 8-bit
    // formats, native 32-bit values for 32-bit ones; empty when the window has no such property.
    std::string Property(uint32_t window, const char* name) const;
    // What a window manager sends when the user clicks a window's close box.
    void SendDeleteWindow(uint32_t window) const;

private:
    std::filesystem::path logFile_;
    std::string name_;
    std::optional<ChildProcess> server_;
    struct xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    // Whether the server sends the bytes of an image's pixels most significant first.
    bool mostSignificantFirst_ = false;
};

// The topmost window named `name` on `display` once one is mapped; nothing on timeout, or as soon
// as `program` has ended, which opens no window later.
std::optional<TopLevel> WaitForWindow(const VirtualDisplay& display, const std::string& name,
                                      ChildProcess& program,
                                      std::chrono::milliseconds timeout = kPatience);

// Where `part` shows, pixel for pixel, within `image`: its top-left corner, the first from the top
// and then from the left; nothing when it shows nowhere.
std::optional<QPoint> Find(const QImage& image, const QImage& part);

// A headless Weston of its own, its socket in a runtime folder of its own, with its screenshooter.
class HeadlessCompositor {
public:
    // Starts the compositor in `folder` (made, and left to the caller to remove), its socket named
    // `socket`; throws when it does not start.
    explicit HeadlessCompositor(const std::filesystem::path& folder,
                                const std::string& socket = "kestrolan");
    ~HeadlessCompositor();
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    // What a client needs in its environment to reach this compositor.
    std::vector<std::string> ClientEnvironment() const;
    // The whole output, as Format_RGB32; a null image when the screenshooter fails.
    QImage Screenshot() const;
    // Why the screenshots on this machine do not show what the output shows; empty when they do.
    static std::string ScreenshotFault();

private:
    std::filesystem::path folder_;
    std::string socket_;
    std::optional<ChildProcess> compositor_;
};

// What a test changes about how the real program starts.
struct ProgramStart {
    // The program copied and run: the build folder's own unless a test names another.
    std::filesystem::path program = KESTROLAN_PROGRAM;
    // Where the copy goes, in a folder that exists already (another game's, say); empty:
    // "kestrolan" in a fresh program folder.
    std::filesystem::path copyTo = {};
    // Puts files into the program's folder before the program starts.
    std::function<void(const std::filesystem::path& programFolder)> prepare = {};
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // Runs the program as this user, in a program folder that it cannot write, as an installed
    // copy runs; its data folder is then the user's own.
    std::optional<ChildUser> user = std::nullopt;
    // Added to the program's environment, in place of what the harness sets under the same names.
    std::vector<std::string> environment = {};
    // The title of a panel that the program opens over its window at start-up; it is closed
    // with Return before the view is looked for, since it may cover the view. Empty: none.
    std::string panelAtStart = {};
    // The display's screen, as VirtualDisplay takes it.
    std::string screen = "640x600x24";
};

// The real program, copied into a fresh folder and started from another one on its own display.
class RealGame {
public:
    // The whole title screen (kViewWidth x kViewHeight) as the game must show it right after
    // starting; the view is found on the screen by it.
    explicit RealGame(const QImage& titleScreen, const ProgramStart& start = {});
    ~RealGame();
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // Gives the window the keyboard (no window manager does), then types `keys`, xdotool key
    // names such as "ctrl+n", "Up", "KP_Enter".
    void Type(const std::vector<std::string>& keys) const { TypeInto(MainWindow().id, keys); }
    void TypeInto(uint32_t window, const std::vector<std::string>& keys) const;

    // Polls the screen until the view shows `expected`; on timeout, describes what differs.
    // Returns an empty string on success.
    std::string WaitForView(const QImage& expected,
                            std::chrono::milliseconds timeout = kPatience) const;
    // Polls until `condition` holds; false on timeout.
    template <typename Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds timeout = kPatience) const;

    // The game's topmost window named `name` once one is mapped; nothing on timeout, or as soon
    // as the game has ended.
    std::optional<TopLevel> WaitForWindow(const std::string& name,
                                          std::chrono::milliseconds timeout = kPatience);
    // Waits for the panel `title`, lets `whileOpen` look at it, types `key` into it and waits
    // until it has closed. Returns an empty string on success, and otherwise what went wrong: no
    // such panel opened, it stays open, or the game ended.
    std::string DismissPanel(const std::string& title, const std::string& key = "Return",
                             const std::function<void(const TopLevel&)>& whileOpen = {});

    QImage ViewShot() const;
    TopLevel MainWindow() const;
    std::vector<TopLevel> Windows() const { return display_.TopLevels(); }
    const VirtualDisplay& Display() const { return display_; }
    // The view's top-left corner within the window's content.
    int ViewOffsetY() const { return viewY_ - MainWindow().y; }

    // The wait status once the program has ended within `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kPatience) {
        return program_->Wait(timeout);
    }

    pid_t ProcessId() const { return program_->Id(); }

    // The folder holding the program, and the working directory it was started from.
    std::filesystem::path ProgramFolder() const { return programPath_.parent_path(); }
    std::filesystem::path StartFolder() const { return root_.Path() / "elsewhere"; }
    // The user's data folder ($XDG_DATA_HOME) that the program is given.
    std::filesystem::path DataFolder() const { return root_.Path() / "data"; }
    // What the program wrote to its standard output and error.
    std::string Output() const;

private:
    TemporaryFolder root_;
    std::filesystem::path programPath_;
    VirtualDisplay display_;
    std::optional<ChildProcess> program_;
    int viewX_ = 0, viewY_ = 0;
};

template <typename Condition>
bool RealGame::WaitFor(Condition condition, std::chrono::milliseconds timeout) const {
    return WaitUntil(condition, timeout);
}

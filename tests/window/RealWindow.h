// The harness that runs the real program: a private Xvfb, the program started from a fresh
// folder, keys typed by xdotool, and the screen read back over the X connection.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// A child process, killed and reaped on destruction if it still runs; it is also killed when
// the test process dies, so that a crashed suite leaves nothing running.
class ChildProcess {
public:
    // Starts `program` (a path) with `arguments` and exactly `environment` in `folder`, its
    // standard output and error going to `output` (a file path; empty for /dev/null). When
    // `passedFd` >= 0, the child gets it as its descriptor 3.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& folder,
                 const std::filesystem::path& output, int passedFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The wait status once the process has ended within `timeout`; nothing while it runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL if it has not ended within `grace`.
    void Stop(std::chrono::milliseconds grace);

    pid_t Id() const { return pid_; }
    // The most memory the process ever held resident, in kB, once it has ended.
    long PeakResidentKilobytes() const { return peakKilobytes_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    long peakKilobytes_ = 0;
};

// The full path of `name` found along PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

// The environment of the test process without anything that chooses a display or tunes Qt.
std::vector<std::string> CleanEnvironment();

// A top-level X window that is mapped, as seen from the root window.
struct TopLevel {
    uint32_t id;
    std::string name;
    int x, y, width, height;
};

// An Xvfb of its own on the first free display, and a connection to it.
class VirtualDisplay {
public:
    // Starts the server; throws when it cannot be started or reached.
    explicit VirtualDisplay(const std::filesystem::path& logFile);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    // The mapped windows directly under the root, bottom first.
    std::vector<TopLevel> TopLevels() const;
    // The screen's pixels in `area` (x, y, width, height), as Format_RGB32.
    QImage Grab(int x, int y, int width, int height) const;
    // What a window manager sends when the user clicks a window's close box.
    void SendDeleteWindow(uint32_t window) const;

private:
    std::string name_;
    std::optional<ChildProcess> server_;
    struct xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};

// How two images of the same size differ: the number of pixels and the rectangle around them.
struct ImageDifference {
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    std::string Describe() const;
};
ImageDifference Compare(const QImage& actual, const QImage& expected);

// The real program, copied into a fresh folder and started from another one on its own display.
class RealGame {
public:
    // The whole title screen (kViewWidth x kViewHeight) as the game must show it right after
    // starting; the view is found on the screen by it.
    explicit RealGame(const QImage& titleScreen);
    ~RealGame();
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // Gives the window the keyboard (no window manager does), then types `keys`, xdotool key
    // names such as "ctrl+n", "Up", "KP_Enter".
    void Type(const std::vector<std::string>& keys) const { TypeInto(MainWindow().id, keys); }
    void TypeInto(uint32_t window, const std::vector<std::string>& keys) const;

    // Polls the screen until the view shows `expected`; on timeout, describes what differs.
    // Returns an empty string on success.
    std::string WaitForView(const QImage& expected, std::chrono::milliseconds timeout = 10s) const;
    // Polls until `condition` holds; false on timeout.
    template <typename Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds timeout = 10s) const;

    QImage ViewShot() const;
    TopLevel MainWindow() const;
    std::vector<TopLevel> Windows() const { return display_.TopLevels(); }
    const VirtualDisplay& Display() const { return display_; }
    // The view's top-left corner within the window's content.
    int ViewOffsetY() const { return viewY_ - MainWindow().y; }

    // The wait status once the program has ended within `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 10s) {
        return program_->Wait(timeout);
    }

    pid_t ProcessId() const { return program_->Id(); }

    // The folder holding the program, and the working directory it was started from.
    std::filesystem::path ProgramFolder() const { return root_.Path() / "program"; }
    std::filesystem::path StartFolder() const { return root_.Path() / "elsewhere"; }
    // What the program wrote to its standard output and error.
    std::string Output() const;

private:
    TemporaryFolder root_;
    VirtualDisplay display_;
    std::optional<ChildProcess> program_;
    int viewX_ = 0, viewY_ = 0;
};

template <typename Condition>
bool RealGame::WaitFor(Condition condition, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

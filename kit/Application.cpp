// The application object: the Qt application behind it, its loop and its quit sequence.
#include "Application.h"

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <climits>
#include <csignal>

#include "Window.h"
#include "qt/DisplayCheck.h"
#include "qt/InterfaceFont.h"
#include "qt/KitQueue.h"
#include "qt/StartConditions.h"

BApplication* be_app = nullptr;

namespace {

std::string RunningExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace

class ApplicationCore {
public:
    explicit ApplicationCore(const char* signature)
        : signature(signature ? signature : ""), executable(RunningExecutable()) {
        const size_t slash = executable.rfind('/');
        programName = slash == std::string::npos ? executable : executable.substr(slash + 1);
        if (programName.empty()) programName = "application";
        arguments[0] = programName.data();
        // Checked before the application object is used at all: with too few descriptors even
        // the checks that a sanitized build makes on each use of it cannot run.
        RequireFreeDescriptors(programName.c_str());
    }

    std::string signature;
    std::string executable;
    std::string executableOverride;  // set through the test seam
    std::string programName;
    // QApplication keeps references to these for its whole life.
    int argumentCount = 1;
    char* arguments[2] = {nullptr, nullptr};

    std::unique_ptr<QApplication> qt;
    std::unique_ptr<KitQueue> queue;
    BApplication::AlertResponder alertResponder;
    QEventLoop* loop = nullptr;  // while Run() runs
};

BApplication::BApplication(const char* signature)
    : core_(std::make_unique<ApplicationCore>(signature)) {
    // Under a limit on file sizes a write then fails with EFBIG, which the program can report,
    // instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    be_app = this;
    core_->qt =
        StartQtOnDisplay(core_->programName.c_str(), core_->argumentCount, core_->arguments);
    ChooseInterfaceFont();
    // The application decides when it ends: windows closing do not end it on their own.
    core_->qt->setQuitOnLastWindowClosed(false);
    core_->queue = std::make_unique<KitQueue>();
}

BApplication::~BApplication() {
    core_->queue->DeleteAllWindows();
    core_->queue.reset();
    core_->qt.reset();
    be_app = nullptr;
}

thread_id BApplication::Run() {
    QEventLoop loop;
    core_->loop = &loop;
    loop.exec();
    core_->loop = nullptr;
    return static_cast<thread_id>(getpid());
}

bool BApplication::QuitRequested() {
    return true;
}

void BApplication::Quit() {
    for (BWindow* window : std::vector<BWindow*>(core_->queue->Windows())) window->Quit();
    if (core_->loop != nullptr) core_->loop->quit();
}

void BApplication::DispatchMessage(BMessage* message) {
    if (message->what != B_QUIT_REQUESTED) {
        MessageReceived(message);
        return;
    }
    if (!QuitRequested()) return;
    bool windowsAgree = true;
    for (BWindow* window : std::vector<BWindow*>(core_->queue->Windows())) {
        if (!window->QuitRequested()) {
            windowsAgree = false;
            break;
        }
    }
    // Every quit request already queued, such as those that windows post when asked whether
    // they may close, belongs to this sequence: answered now, they must not start another.
    core_->queue->Drop(this, B_QUIT_REQUESTED);
    if (windowsAgree) Quit();
}

status_t BApplication::GetAppInfo(app_info* info) const {
    if (info == nullptr) return B_BAD_VALUE;
    info->ref.path =
        core_->executableOverride.empty() ? core_->executable : core_->executableOverride;
    info->signature = core_->signature;
    return B_OK;
}

const char* BApplication::Signature() const {
    return core_->signature.c_str();
}

void BApplication::SetDesktopEntry(const char* id) {
    // The windows take the icon from the entry's name once they are up (WindowWidget).
    QGuiApplication::setDesktopFileName(QString::fromUtf8(id));
}

void BApplication::SetExecutablePath(const char* path) {
    core_->executableOverride = path ? path : "";
}

void BApplication::SetAlertResponder(AlertResponder responder) {
    core_->alertResponder = std::move(responder);
}

const BApplication::AlertResponder& BApplication::GetAlertResponder() const {
    return core_->alertResponder;
}

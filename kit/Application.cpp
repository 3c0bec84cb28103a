// The application object: the Qt application behind it, its loop and its quit sequence.
#include "Application.h"

#include <QApplication>

BApplication* be_app = nullptr;

class ApplicationCore {
public:
    int argc = 1;
    char name[16] = "kestrolan";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> qt;
    std::string signature;
    std::string executablePath;
    BApplication::AlertResponder responder;
};

BApplication::BApplication(const char* signature) : core_(std::make_unique<ApplicationCore>()) {
    be_app = this;
    core_->signature = signature ? signature : "";
    core_->qt = std::make_unique<QApplication>(core_->argc, core_->argv);
}
BApplication::~BApplication() {
    be_app = nullptr;
}
thread_id BApplication::Run() {
    return 0;
}
bool BApplication::QuitRequested() {
    return true;
}
void BApplication::Quit() {}
status_t BApplication::GetAppInfo(app_info* info) const {
    info->ref.path = core_->executablePath;
    info->signature = core_->signature;
    return B_OK;
}
const char* BApplication::Signature() const {
    return core_->signature.c_str();
}
void BApplication::SetExecutablePath(const char* path) {
    core_->executablePath = path;
}
void BApplication::SetAlertResponder(AlertResponder responder) {
    core_->responder = std::move(responder);
}
const BApplication::AlertResponder& BApplication::GetAlertResponder() const {
    return core_->responder;
}
void BApplication::DispatchMessage(BMessage* message) {
    BLooper::DispatchMessage(message);
}

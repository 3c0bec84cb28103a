// Alerts: the modal panel, or the test responder standing in for the person.
#include "Alert.h"

#include "Application.h"
#include "Window.h"
#include "qt/AlertPanel.h"
#include "qt/KitQueue.h"
#include "qt/WindowWidget.h"

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : title_(title ? title : ""), text_(text ? text : ""), width_(width), type_(type) {
    for (const char* label : {button0, button1, button2}) {
        if (label == nullptr) break;
        buttons_.emplace_back(label);
    }
}
BAlert::~BAlert() = default;
int32 BAlert::Go() {
    KitQueue* queue = KitQueue::Instance();
    queue->BeginModal();
    // A copy: the responder may set another one while it runs.
    const BApplication::AlertResponder responder = be_app->GetAlertResponder();
    const int32 pressed = responder ? responder(*this) : RunAlertPanel(*this);
    queue->EndModal();
    // The panel covered the windows: every view is drawn again, after the message that opened
    // the panel has been handled, so that the drawing shows what that message went on to change.
    for (BWindow* window : queue->Windows()) WindowAccess::Widget(*window).RequestDrawAll();
    delete this;
    return pressed;
}
const char* BAlert::Title() const {
    return title_.c_str();
}
const char* BAlert::Text() const {
    return text_.c_str();
}
int32 BAlert::CountButtons() const {
    return static_cast<int32>(buttons_.size());
}
const char* BAlert::ButtonLabel(int32 index) const {
    return buttons_[index].c_str();
}
button_width BAlert::ButtonWidth() const {
    return width_;
}
alert_type BAlert::Type() const {
    return type_;
}

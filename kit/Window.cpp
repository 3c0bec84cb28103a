// Windows: the top-level widget, its children and its share of the kit's queue.
#include "Window.h"

#include "View.h"

class WindowWidget {};

BWindow::BWindow(BRect frame, const char*, window_type, uint32 flags, uint32)
    : frame_(frame), flags_(flags) {}
BWindow::~BWindow() {
    for (BView* view : children_) delete view;
}
void BWindow::AddChild(BView* view) {
    children_.push_back(view);
    view->window_ = this;
    view->AttachedToWindow();
}
int32 BWindow::CountChildren() const {
    return static_cast<int32>(children_.size());
}
BView* BWindow::ChildAt(int32 index) const {
    return children_[index];
}
BView* BWindow::CurrentFocus() const {
    return nullptr;
}
BRect BWindow::Bounds() const {
    return frame_.OffsetToCopy(0, 0);
}
BRect BWindow::Frame() const {
    return frame_;
}
const char* BWindow::Title() const {
    return "";
}
uint32 BWindow::Flags() const {
    return flags_;
}
void BWindow::Show() {}
bool BWindow::IsHidden() const {
    return true;
}
void BWindow::Quit() {}
bool BWindow::QuitRequested() {
    return true;
}
void BWindow::DispatchMessage(BMessage* message) {
    BLooper::DispatchMessage(message);
}

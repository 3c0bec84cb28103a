// BView's windowing side: its window, the focus, and how its image reaches the screen.
#include "View.h"
#include "Window.h"
#include "qt/ViewSurface.h"
#include "qt/ViewWidget.h"
#include "qt/WindowWidget.h"

// The image already holds everything drawn; the screen takes it at the next paint, which Qt
// coalesces, so that a burst of moves does not paint the window once per move.
void BView::Sync() const {
    if (surface_->widget != nullptr) surface_->widget->update();
}

void BView::Invalidate() {
    if (surface_->widget != nullptr) surface_->widget->RequestDraw();
}

void BView::MakeFocus(bool focus) {
    if (window_ == nullptr) return;
    if (focus) {
        WindowAccess::Widget(*window_).SetFocusView(this);
    } else if (IsFocus()) {
        WindowAccess::Widget(*window_).SetFocusView(nullptr);
    }
}

bool BView::IsFocus() const {
    return window_ != nullptr && window_->CurrentFocus() == this;
}

BWindow* BView::Window() const {
    return window_;
}

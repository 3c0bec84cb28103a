// BView's windowing side: its window, the focus, and how its image reaches the screen.
#include "View.h"

void BView::Sync() const {}
void BView::Invalidate() {}
void BView::MakeFocus(bool) {}
bool BView::IsFocus() const {
    return false;
}
BWindow* BView::Window() const {
    return window_;
}

// Windows: the top-level widget, the children it shows, and how a window closes.
#include "Window.h"

#include "Menu.h"
#include "View.h"
#include "qt/KitQueue.h"
#include "qt/OffWindowDrawing.h"
#include "qt/ViewSurface.h"
#include "qt/WindowWidget.h"

BWindow::BWindow(BRect frame, const char* title, window_type, uint32 flags, uint32)
    : widget_(std::make_unique<WindowWidget>(this, frame, title, flags)),
      frame_(frame),
      flags_(flags) {
    KitQueue::Instance()->AddWindow(this);
}

BWindow::~BWindow() {
    // Unlike the constructor and Quit, the destructor allows for there being no queue.
    if (KitQueue* queue = KitQueue::Instance()) queue->Forget(this);
    widget_.reset();
    for (BView* view : children_) {
        // The widget is already gone here. With window_ null, a view whose destructor calls
        // MakeFocus or IsFocus gets a harmless answer instead of reaching for that widget.
        view->window_ = nullptr;
        delete view;
    }
}

void BWindow::AddChild(BView* view) {
    children_.push_back(view);
    // Set before AttachedToWindow runs at the end, so that the hook can already use Window() and
    // MakeFocus.
    view->window_ = this;
    if (auto* bar = dynamic_cast<BMenuBar*>(view)) {
        widget_->SetMenuBar(bar);
    } else {
        widget_->AddView(view);
    }
    view->AttachedToWindow();
}

BView* BWindow::CurrentFocus() const {
    return widget_->FocusView();
}

BRect BWindow::Bounds() const {
    // Moves the frame to the origin and keeps its size: (100, 100, 500, 540) gives (0, 0, 400,
    // 440).
    return Frame().OffsetToCopy(0, 0);
}

BRect BWindow::Frame() const {
    return widget_->ContentFrame();
}

const char* BWindow::Title() const {
    return widget_->Title();
}

uint32 BWindow::Flags() const {
    return flags_;
}

void BWindow::Show() {
    // Showing a window that already shows neither moves nor activates it.
    if (!widget_->isHidden()) return;
    widget_->KeepOnScreen();
    OffWindowDrawing drawing(widget_->Views());
    widget_->NameDesktopEntry();
    widget_->show();
    widget_->activateWindow();
    drawing.Finish();
}

bool BWindow::IsHidden() const {
    return widget_->isHidden();
}

void BWindow::Quit() {
    widget_->CloseForGood();
    KitQueue::Instance()->CloseWindow(this);
}

bool BWindow::QuitRequested() {
    return true;
}

void BWindow::DispatchMessage(BMessage* message) {
    if (message->what == B_QUIT_REQUESTED) {
        // A false answer leaves the window open, and either way the request never reaches
        // MessageReceived.
        if (QuitRequested()) Quit();
        return;
    }
    MessageReceived(message);
}

// The views of a window about to show, drawn on a thread of their own while Qt shows the window.
#include "OffWindowDrawing.h"

#include <system_error>

#include "View.h"
#include "ViewSurface.h"
#include "ViewWidget.h"

namespace {

// What a thread drew with stays with it: Qt's fonts belong to the thread that made them, and
// end with it.
void DrawAll(const std::vector<ViewWidget*>& views) {
    for (ViewWidget* widget : views) {
        BView* view = widget->View();
        view->Draw(view->Bounds());
        ViewAccess::Surface(*view).text.ForgetFonts();
    }
}

}  // namespace

OffWindowDrawing::OffWindowDrawing(const std::vector<ViewWidget*>& views) {
    for (ViewWidget* widget : views) {
        if (!widget->Draws()) continue;
        widget->PrepareDrawing();
        widget->SetDrawingOffWindow(this);
        ViewAccess::Surface(*widget->View()).widget = nullptr;
        views_.push_back(widget);
    }
    if (views_.empty()) return;
    try {
        thread_ = std::thread(DrawAll, views_);
    } catch (const std::system_error&) {
        DrawAll(views_);
    }
}

OffWindowDrawing::~OffWindowDrawing() {
    Finish();
}

void OffWindowDrawing::Finish() {
    if (thread_.joinable()) thread_.join();
    for (ViewWidget* widget : views_) {
        ViewAccess::Surface(*widget->View()).widget = widget;
        widget->SetDrawingOffWindow(nullptr);
        widget->update();
    }
    views_.clear();
}

// What tests and tools reach of the kit's windowing (declared in testing/KitTesting.h).
#include "testing/KitTesting.h"

#include <QCoreApplication>

#include "View.h"
#include "qt/KitQueue.h"
#include "qt/ViewSurface.h"
#include "qt/ViewWidget.h"
#include "qt/WindowWidget.h"

QWidget* WidgetOf(const BWindow& window) {
    return &WindowAccess::Widget(window);
}

QWidget* WidgetOf(const BView& view) {
    return ViewAccess::Surface(view).widget;
}

QMenuBar* MenuBarOf(const BWindow& window) {
    return WindowAccess::Widget(window).MenuBar();
}

void ProcessKitEvents() {
    // Enough for any test; a Draw that keeps invalidating its own view must not hang the suite.
    constexpr int kMostTurns = 100000;
    for (int turn = 0; turn < kMostTurns; turn++) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!KitQueue::Instance()->HasWork()) return;
    }
}

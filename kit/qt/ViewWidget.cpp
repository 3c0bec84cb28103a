// The widget that shows a view's image in its window and turns key presses into KeyDown calls.
#include "ViewWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <string>

#include "InterfaceDefs.h"
#include "KitQueue.h"
#include "OffWindowDrawing.h"
#include "View.h"
#include "ViewSurface.h"
#include "Window.h"

namespace {

// Empty for a key that KeyDown does not receive.
std::string KeyDownBytes(const QKeyEvent& event) {
    if (event.modifiers() & Qt::ControlModifier) return {};
    switch (event.key()) {
        case Qt::Key_Left:
            return {char(B_LEFT_ARROW)};
        case Qt::Key_Right:
            return {char(B_RIGHT_ARROW)};
        case Qt::Key_Up:
            return {char(B_UP_ARROW)};
        case Qt::Key_Down:
            return {char(B_DOWN_ARROW)};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {char(B_ENTER)};
        case Qt::Key_PageUp:
            return {char(B_PAGE_UP)};
        case Qt::Key_PageDown:
            return {char(B_PAGE_DOWN)};
        default:
            return event.text().toStdString();
    }
}

}  // namespace

ViewWidget::ViewWidget(BView* view, QWidget* parent)
    : QWidget(parent), view_(view), requestedFrame_(view->Frame()) {
    setFocusPolicy(Qt::ClickFocus);
    // Every pixel comes from the image: nothing behind the widget needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ViewAccess::Surface(*view).widget = this;
}

bool ViewWidget::Draws() const {
    return view_->Flags() & B_WILL_DRAW;
}

void ViewWidget::RequestDraw() {
    if (drawPending_ || !Draws()) return;
    drawPending_ = KitQueue::Instance()->Post(view_->Window(), 0, [this] {
        drawPending_ = false;
        PrepareDrawing();
        view_->Draw(view_->Bounds());
        update();
    });
}

void ViewWidget::PrepareDrawing() {
    ViewAccess::Surface(*view_).SetPixelRatio(devicePixelRatioF());
}

void ViewWidget::paintEvent(QPaintEvent*) {
    if (drawingOffWindow_ != nullptr) drawingOffWindow_->Finish();
    const QImage& image = ViewAccess::Surface(*view_).image;
    if (image.isNull()) return;
    // The window has moved to a screen of another ratio: the view is drawn again for it, and
    // shown scaled until then.
    if (image.devicePixelRatio() != devicePixelRatioF()) RequestDraw();
    QPainter painter(this);
    painter.drawImage(rect(), image);
}

void ViewWidget::keyPressEvent(QKeyEvent* event) {
    std::string bytes = KeyDownBytes(*event);
    if (bytes.empty()) {
        event->ignore();
        return;
    }
    BView* view = view_;
    KitQueue::Instance()->Post(view->Window(), 0, [view, bytes = std::move(bytes)] {
        view->KeyDown(bytes.c_str(), static_cast<int32>(bytes.size()));
    });
}

bool ViewWidget::focusNextPrevChild(bool) {
    return false;
}

// The widget that shows a view's image in its window and turns key presses into KeyDown calls.
#pragma once

#include <QWidget>
#include <string>

#include "Geometry.h"

class BView;
class QKeyEvent;

// The bytes that KeyDown receives for a key press: the arrows, Return, the keypad's Enter, Page Up
// and Page Down give their single control bytes, any other key the UTF-8 bytes of the character it
// produces. Empty for a key that produces no character, and for every key pressed with Control,
// which belongs to the menu shortcuts.
std::string KeyDownBytes(const QKeyEvent& event);

class ViewWidget : public QWidget {
public:
    // `view` belongs to a window whose widget is `parent`; `frame` is where the view was meant
    // to go, before the window made room for its menu bar.
    ViewWidget(BView* view, QWidget* parent);

    BView* View() const { return view_; }
    // The frame that the view asked for, in its window's coordinates.
    BRect RequestedFrame() const { return requestedFrame_; }

    // Queues a call of the view's Draw; requests made before it runs add nothing.
    void RequestDraw();

protected:
    // Puts the view's image on screen, scaled to the widget's logical size; never calls Draw.
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The view keeps the focus: Tab and Shift+Tab reach KeyDown instead of moving it.
    bool focusNextPrevChild(bool next) override;

private:
    BView* view_;
    BRect requestedFrame_;
    bool drawPending_ = false;
};

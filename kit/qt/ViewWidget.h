// The widget that shows a view's image in its window and turns key presses into KeyDown calls.
#pragma once

#include <QWidget>

#include "Geometry.h"

class BView;
class OffWindowDrawing;

class ViewWidget : public QWidget {
public:
    // `view` belongs to the window whose widget is `parent`.
    ViewWidget(BView* view, QWidget* parent);

    BView* View() const { return view_; }
    // The frame that the view asked for, in its window's coordinates, before the window moved
    // it down to make room for its menu bar.
    BRect RequestedFrame() const { return requestedFrame_; }

    // Whether the view has anything to draw (B_WILL_DRAW).
    bool Draws() const;
    // Queues a call of the view's Draw; requests made before it runs add nothing.
    void RequestDraw();
    // Before each Draw: the view's image at the ratio of the screen that shows it, so that
    // shapes and text are as sharp as the screen allows.
    void PrepareDrawing();
    // While `drawing` is not null, the view is drawn by it, off the window.
    void SetDrawingOffWindow(OffWindowDrawing* drawing) { drawingOffWindow_ = drawing; }

protected:
    // Puts the view's image on screen, scaled to the widget's logical size, once a drawing off
    // the window has ended; never calls Draw.
    void paintEvent(QPaintEvent* event) override;
    // The arrows, Return, the keypad's Enter, Page Up and Page Down reach KeyDown as their single
    // control bytes, any other key as the UTF-8 bytes of the character it produces; a key that
    // produces none, and every key pressed with Control (the menu shortcuts' key), not at all.
    void keyPressEvent(QKeyEvent* event) override;
    // The view keeps the focus: Tab and Shift+Tab reach KeyDown instead of moving it.
    bool focusNextPrevChild(bool next) override;

private:
    BView* view_;
    BRect requestedFrame_;
    bool drawPending_ = false;
    OffWindowDrawing* drawingOffWindow_ = nullptr;
};

// The state behind a BView: its off-screen image and drawing state, and its place in a window.
#pragma once

#include <QImage>
#include <string>

#include "Geometry.h"
#include "TextPainter.h"

class BView;
class ViewWidget;

class ViewSurface {
public:
    ViewSurface(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

    // Drawing side.
    // Exactly the view's bounds, each unit image.devicePixelRatio() device pixels wide, the
    // ratio of the screen that shows the view (1 until it is shown): bounds (0, 0, 400, 420)
    // are 401 x 421 pixels at a ratio of 1, 802 x 842 at 2. Opaque, white until drawn on; null
    // without B_WILL_DRAW.
    QImage image;
    // Makes the image again, white, at `ratio` (> 0) device pixels per unit when its ratio is
    // another; true when it did, and the view must be drawn again.
    bool SetPixelRatio(double ratio);
    rgb_color high{0, 0, 0, 255};
    rgb_color low{255, 255, 255, 255};
    float fontSize = 12;
    BPoint pen;
    // The fonts, widths and glyph coverage that the view's strings have needed so far.
    TextCache text;
    // Direct only in tests that compare the text caches with Qt's own drawing.
    TextPath textPath = TextPath::Cached;
    // The strings intact on the image. Every drawing call but DrawString spoils the strings
    // under what it draws.
    IntactTexts intactTexts;
    void Spoil(BRect units);

    // Description.
    BRect frame;
    std::string name;
    uint32 resizingMode;
    uint32 flags;

    // Windowing side: the widget that shows the image once the view is in a window.
    ViewWidget* widget = nullptr;
};

// The kit's way from a view to the state behind it (BView keeps it private).
class ViewAccess {
public:
    static ViewSurface& Surface(const BView& view);
};

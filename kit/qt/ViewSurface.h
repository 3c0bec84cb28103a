// The state behind a BView: its off-screen image and drawing state, and its place in a window.
#pragma once

#include <QImage>
#include <string>

#include "Geometry.h"

class ViewWidget;

class ViewSurface {
public:
    ViewSurface(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

    // Drawing side.
    QImage image;  // exactly the view's bounds at a device pixel ratio of 1; null without B_WILL_DRAW
    rgb_color high{0, 0, 0, 255};
    rgb_color low{255, 255, 255, 255};
    float fontSize = 12;
    BPoint pen;

    // Description.
    BRect frame;
    std::string name;
    uint32 resizingMode;
    uint32 flags;

    // Windowing side: the widget that shows the image once the view is in a window.
    ViewWidget* widget = nullptr;
};

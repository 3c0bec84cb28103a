// What tests and tools see of a view's drawing: its image, its pixels and the font it draws in.
#pragma once

#include <QFont>
#include <QImage>

#include "View.h"
#include "qt/TextPainter.h"
#include "qt/ViewSurface.h"

// Null for a view without B_WILL_DRAW.
inline const QImage& ViewImage(const BView& view) {
    return ViewAccess::Surface(view).image;
}

// The colour of the view's pixel (x, y), for 0 <= x <= Bounds().right, 0 <= y <= Bounds().bottom.
inline rgb_color PixelAt(const BView& view, int x, int y) {
    const QImage& image = ViewImage(view);
    const double scale = image.devicePixelRatio();
    const QRgb pixel = image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    return {static_cast<uint8>(qRed(pixel)), static_cast<uint8>(qGreen(pixel)),
            static_cast<uint8>(qBlue(pixel)), 255};
}

// Makes the view's image again, white, at `ratio` device pixels per unit, as a screen of that
// ratio does when it shows the view.
inline void SetViewPixelRatio(BView& view, double ratio) {
    ViewAccess::Surface(view).SetPixelRatio(ratio);
}

// The font that DrawString uses at the view's present font size.
inline QFont ViewFontOf(const BView& view) {
    return ViewFont(view.FontSize());
}

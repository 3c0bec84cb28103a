// The view's text: its one face, the width of a string, and drawing it over the image.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "Geometry.h"

// Liberation Sans at a pixel size of `size` rounded to a whole pixel (1 to 4096), grey-scale
// smoothed and fully hinted: Qt then rasterises a glyph the same way every time, where with
// lighter hinting its large glyphs came out differently once small ones had been drawn.
QFont ViewFont(float size);

// How PaintText gets a string's coverage, and TextWidth its width: from their caches, or
// straight from Qt each time. The two give the same pixels and widths; the direct path is the
// reference that tests hold the caches to.
enum class TextPath { Cached, Direct };

// How far the pen moves past `text` (UTF-8) in ViewFont(size).
float TextWidth(const char* text, float size, TextPath path = TextPath::Cached);

// The strings drawn into one image whose pixels nothing has written over since. A string drawn
// again at the same place in the same colours writes exactly the pixels it wrote before, so
// drawing one of these again can be left out: a status line redraws two of its three fields so.
class IntactTexts {
public:
    struct Drawing {
        QString text;
        int pixelSize;
        QPointF pen;  // in device pixels
        rgb_color high;
        rgb_color low;

        bool operator==(const Drawing&) const = default;
    };

    bool Empty() const { return entries_.empty(); }
    bool Holds(const Drawing& drawing) const;
    // `drawing` has just written into `pixels` (device pixels): it replaces what was there.
    void Add(const Drawing& drawing, QRect pixels);
    // Something has written into the device pixels `pixels`: the strings there are spoilt.
    void Spoil(QRect pixels);

private:
    struct Entry {
        Drawing drawing;
        QRect pixels;
    };
    std::vector<Entry> entries_;
    QRect around_;  // around every entry's pixels
};

// Draws `text` (UTF-8) in ViewFont(size) into `image` (QImage::Format_RGB32, in view units of
// image.devicePixelRatio() device pixels). Its baseline is pixel row origin.y, the row that
// letters stand on, and its origin the left edge of column origin.x.
// A pixel covered by a fraction a of a glyph becomes low + (high - low) * a, whatever it held;
// pixels that no glyph touches keep their colour.
// With `intact`, a string it holds is not drawn again, and what is drawn is added to it.
void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low, TextPath path = TextPath::Cached, IntactTexts* intact = nullptr);

// The record of the strings drawn into one image that nothing has written over since.
#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

#include "Geometry.h"

// A string drawn again at the same place in the same colours writes exactly the pixels it wrote
// before, so drawing one of these again can be left out: a status line redraws two of its three
// fields so. The record lives as long as its image; an image made anew starts with an empty one.
class IntactTexts {
public:
    struct Drawing {
        QString text;
        int pixelSize;
        QPointF pen;  // in device pixels, to the fraction: another fraction draws other pixels
        rgb_color high;
        rgb_color low;

        bool operator==(const Drawing&) const = default;
    };

    bool Empty() const { return entries_.empty(); }
    bool Holds(const Drawing& drawing) const;
    // `drawing` has just written into `pixels` (device pixels): it replaces what was there,
    // strings included.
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

// How two pictures differ, and keeping both for a look when they do.
#pragma once

#include <QImage>
#include <string>

// How two images of the same size differ: the number of pixels and the rectangle around them.
struct ImageDifference {
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    std::string Describe() const;
};
ImageDifference Compare(const QImage& actual, const QImage& expected);

// For looking at a failure: with KESTROLAN_SHOT_FOLDER=/some/folder set, both pictures are kept.
void KeepForInspection(const QImage& shot, const QImage& expected);

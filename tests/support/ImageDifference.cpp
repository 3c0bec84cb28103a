// How two pictures differ, and keeping both for a look when they do.
#include "ImageDifference.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

std::string ImageDifference::Describe() const {
    std::ostringstream text;
    text << pixels << " pixels differ";
    // With no differing pixel the rectangle is inside out (left at the width, right at -1), so it
    // is left out of the text.
    if (pixels > 0) {
        text << ", within x " << left << ".." << right << ", y " << top << ".." << bottom;
    }
    return text.str();
}

ImageDifference Compare(const QImage& actual, const QImage& expected) {
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    ImageDifference difference;
    // Pictures of unequal size aren't compared pixel by pixel: the larger area stands as the
    // count, and the rectangle keeps its defaults, 0..-1.
    if (a.size() != e.size()) {
        difference.pixels = std::max(a.width() * a.height(), e.width() * e.height());
        return difference;
    }
    // Left and top start past the last pixel so that the first difference replaces them; right and
    // bottom start at -1. Differences at (3, 5) and (7, 2) then give x 3..7, y 2..5.
    difference.left = a.width();
    difference.top = a.height();
    for (int y = 0; y < a.height(); y++) {
        const auto* actualRow = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* expectedRow = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); x++) {
            // The mask drops the top byte, alpha, so that red, green and blue alone decide.
            if (((actualRow[x] ^ expectedRow[x]) & 0xFFFFFF) == 0) continue;
            difference.pixels++;
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.top = std::min(difference.top, y);
            difference.bottom = std::max(difference.bottom, y);
        }
    }
    return difference;
}

void KeepForInspection(const QImage& shot, const QImage& expected) {
    const char* folder = std::getenv("KESTROLAN_SHOT_FOLDER");
    if (folder == nullptr) return;
    static int failures = 0;
    // The process id keeps apart test programs that share the folder, the counter the failures
    // within one: view-4711-2-screen.png is the second of process 4711.
    const std::string stem = std::string(folder) + "/view-" + std::to_string(getpid()) + "-" +
                             std::to_string(++failures);
    shot.save(QString::fromStdString(stem + "-screen.png"));
    expected.save(QString::fromStdString(stem + "-expected.png"));
}

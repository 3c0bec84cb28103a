// The pictures that screen tests compare the view with, read from and written to the source tree.
#include "ReferencePicture.h"

#include <cstdlib>

#include "ImageDifference.h"
#include "ViewImage.h"

namespace {

QString PathOf(const std::string& name) {
    // Without the variable the path starts at the working directory.
    const char* source = std::getenv("KESTROLAN_SOURCE_DIR");
    return QString::fromStdString(std::string(source ? source : ".") + "/tests/game/reference/" +
                                  name + ".png");
}

}  // namespace

QImage ReferencePicture(const std::string& name) {
    const QImage picture(PathOf(name));
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

std::string DiffersFromReference(const BView& view, const QRect& area, const std::string& name) {
    const QImage shown = ViewImage(view).copy(area);
    // The picture just written is read back and compared below, so writing a reference still runs
    // the whole check.
    if (std::getenv("KESTROLAN_WRITE_REFERENCES") != nullptr && !shown.save(PathOf(name))) {
        return "cannot write " + PathOf(name).toStdString();
    }
    const QImage expected = ReferencePicture(name);
    if (expected.isNull()) {
        return "no reference picture " + PathOf(name).toStdString() + ": make references";
    }
    // The reference must have the size of the area, or Compare reports a difference without
    // looking at the pixels.
    const ImageDifference difference = Compare(shown, expected);
    if (difference.pixels == 0) return {};
    // Reached after a real difference, so passing tests leave no pictures behind.
    KeepForInspection(shown, expected);
    return difference.Describe() + " from " + name + ".png";
}

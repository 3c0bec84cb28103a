// Text's coverage blended onto an image, a table look-up per covered pixel.
#include "TextBlend.h"

#include <QRect>

namespace {

uint8 Blend(uint8 low, uint8 high, int coverage) {
    // Adding 127 before dividing rounds to the nearest value: low 0, high 100 and coverage 127
    // give 12827 / 255 = 50, not 49. Coverage 0 gives exactly low, 255 exactly high.
    return static_cast<uint8>((low * (255 - coverage) + high * coverage + 127) / 255);
}

}  // namespace

const std::array<QRgb, 256>& BlendColors::For(rgb_color high, rgb_color low) {
    // made_ forces the first fill even when the colours asked for equal the initial high_ and
    // low_.
    if (!made_ || !(high_ == high) || !(low_ == low)) {
        for (int a = 0; a < 256; ++a) {
            table_[a] = qRgb(Blend(low.red, high.red, a), Blend(low.green, high.green, a),
                             Blend(low.blue, high.blue, a));
        }
        high_ = high;
        low_ = low;
        made_ = true;
    }
    return table_;
}

void BlendCoverage(QImage& image, const QImage& alpha, QPoint at,
                   const std::array<QRgb, 256>& colors) {
    const QRect area = QRect(at, alpha.size()).intersected(image.rect());
    if (area.isEmpty()) return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = area.width();
    const uchar* maskBits = alpha.constBits();
    const qsizetype maskStride = alpha.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Skips the mask's clipped part: with at.x() = -3, area.left() is 0 and reading starts at
        // mask column 3.
        const uchar* coverage = maskBits + (y - at.y()) * maskStride + (area.left() - at.x());
        auto* pixels = reinterpret_cast<QRgb*>(bits + y * stride) + area.left();
        // Without a branch: which pixels a glyph covers is too irregular to predict.
        for (int x = 0; x < width; ++x) {
            // All ones for nonzero coverage, otherwise 0, which keeps the old pixel rather than
            // writing colors[0].
            const QRgb covered = 0u - QRgb{coverage[x] != 0};
            pixels[x] = (colors[coverage[x]] & covered) | (pixels[x] & ~covered);
        }
    }
}

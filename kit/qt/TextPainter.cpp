// Text in the view's face: Qt draws each string into a coverage mask, which is blended from the
// low colour toward the high colour, so that drawing the same string again changes nothing. The
// masks and widths are Qt's own, kept by the view's cache for the strings that repeat; a string
// that the cache has not seen is shaped once for its width, its ink and its drawing.
#include "TextPainter.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// The pixel size that ViewFont gives `size`.
int PixelSizeOf(float size) {
    return static_cast<int>(std::clamp(std::lround(size), 1L, 4096L));
}

// Farther than any image reaches: a pen beyond draws nothing.
constexpr float kFarthest = 1 << 24;

}  // namespace

QFont ViewFont(float size) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Qt sizes fonts in whole pixels; the bound keeps absurd sizes from exhausting memory.
    font.setPixelSize(PixelSizeOf(size));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

float TextWidth(const char* text, float size, TextCache& cache, TextPath path) {
    if (!text) return 0;
    const QString string = QString::fromUtf8(text);
    const int pixelSize = PixelSizeOf(size);
    if (path == TextPath::Direct) return LayOutText(string, cache.Font(pixelSize)).width;
    return cache.Layout(string, pixelSize).width;
}

void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low, TextCache& cache, TextPath path, IntactTexts* intact) {
    if (!text || !*text || !(std::abs(origin.x) < kFarthest && std::abs(origin.y) < kFarthest)) {
        return;
    }
    const QString string = QString::fromUtf8(text);
    const int pixelSize = PixelSizeOf(size);

    const double scale = image.devicePixelRatio();
    const QPointF pen(origin.x, origin.y);
    const QPoint whole(static_cast<int>(std::floor(pen.x())),
                       static_cast<int>(std::floor(pen.y())));
    const QPointF fraction = pen - QPointF(whole);
    const QPoint at(static_cast<int>(whole.x() * scale), static_cast<int>(whole.y() * scale));
    // The part of the image that the string can cover, from the pen's device pixel.
    const QRect room = image.rect().translated(-at);
    const auto blend = [&](const CoverageMask& mask) {
        if (mask.alpha.isNull()) return QRect();
        BlendCoverage(image, mask.alpha, at + mask.offset, cache.Colors(high, low));
        return QRect(at + mask.offset, mask.alpha.size());
    };

    if (path == TextPath::Direct) {
        const QFont& font = cache.Font(pixelSize);
        const QRect pixels = InkPixels(LayOutText(string, font).ink, fraction, scale) & room;
        blend(RenderCoverage(string, font, fraction, scale, pixels));
        return;
    }
    const IntactTexts::Drawing drawing{string, pixelSize, pen * scale, high, low};
    if (intact && intact->Holds(drawing)) return;
    const QRect pixels = InkPixels(cache.Layout(string, pixelSize).ink, fraction, scale) & room;
    const QRect written = blend(cache.Coverage(string, pixelSize, fraction, scale, pixels));
    if (intact) intact->Add(drawing, written);
}

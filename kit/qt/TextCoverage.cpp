// A string's coverage as QPainter draws it, its whole text or its glyphs, cropped to its ink.
#include "TextCoverage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle of `image`, whose pixels are of type Pixel, that holds every pixel of a
// coverage other than 0 by `coverage`; null when none is covered.
template <typename Pixel, typename Coverage>
QRect CoveredPixels(const QImage& image, Coverage coverage) {
    const int width = image.width();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        int first = 0;
        while (first < width && coverage(row[first]) == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (coverage(row[last]) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Qt reports glyph boxes far out (100000 pixels and more) when no font is found at all; the
// bound keeps the conversion to pixels defined and lies beyond every image.
constexpr double kFarthest = 1 << 24;

// Qt's baseline is a line between rows: the one under the pen's row.
QPointF Baseline(QPointF fraction) {
    return fraction + QPointF(0, 1);
}

// A painter whose coordinates are the view's units from the pen's device pixel, on an image
// that holds `pixels` of those.
void PlacePainter(QPainter& painter, QRect pixels, double scale) {
    painter.translate(-pixels.topLeft());
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
}

}  // namespace

QRect InkPixels(const QRectF& ink, QPointF fraction, double scale) {
    const auto device = [](double pixel) {
        return static_cast<int>(std::isnan(pixel) ? 0 : std::clamp(pixel, -kFarthest, kFarthest));
    };
    const QRectF placed = ink.translated(Baseline(fraction));
    return QRect(
        QPoint(device(std::floor(placed.left() * scale)), device(std::floor(placed.top() * scale))),
        QPoint(device(std::ceil(placed.right() * scale)),
               device(std::ceil(placed.bottom() * scale))));
}

CoverageMask RenderCoverage(const QString& string, const QFont& font, QPointF fraction,
                            double scale, QRect pixels) {
    if (pixels.isEmpty()) return {};
    QImage alpha(pixels.size(), QImage::Format_Alpha8);
    if (alpha.isNull()) return {};
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        PlacePainter(painter, pixels, scale);
        painter.setFont(font);
        painter.drawText(Baseline(fraction), string);
    }
    const QRect covered = CoveredPixels<uchar>(alpha, [](uchar a) { return a; });
    if (covered.isNull()) return {};
    return {alpha.copy(covered), pixels.topLeft() + covered.topLeft()};
}

CoverageMask RenderGlyphs(const QList<QGlyphRun>& glyphs, QPointF fraction, double scale,
                          QRect pixels, QImage& canvas) {
    if (pixels.isEmpty()) return {};
    if (canvas.size() != pixels.size()) {
        canvas = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    if (canvas.isNull()) return {};
    canvas.fill(0);
    {
        QPainter painter(&canvas);
        PlacePainter(painter, pixels, scale);
        for (const QGlyphRun& run : glyphs) painter.drawGlyphRun(Baseline(fraction), run);
    }
    const QRect covered = CoveredPixels<QRgb>(canvas, [](QRgb pixel) { return qAlpha(pixel); });
    if (covered.isNull()) return {};
    QImage alpha(covered.size(), QImage::Format_Alpha8);
    if (alpha.isNull()) return {};
    for (int y = 0; y < covered.height(); ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(canvas.constScanLine(covered.top() + y)) + covered.left();
        uchar* to = alpha.scanLine(y);
        for (int x = 0; x < covered.width(); ++x) to[x] = static_cast<uchar>(qAlpha(from[x]));
    }
    return {alpha, pixels.topLeft() + covered.topLeft()};
}

// A string's coverage as QPainter draws it into an alpha mask.
#include "TextCoverage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The smallest mask that holds every covered pixel of `alpha`, whose top-left pixel lies at
// `offset`; a null image when none is covered.
CoverageMask Cropped(const QImage& alpha, QPoint offset) {
    const int width = alpha.width();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        int first = 0;
        while (first < width && row[first] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    const QRect covered(QPoint(left, top), QPoint(right, bottom));
    return {alpha.copy(covered), offset + covered.topLeft()};
}

// Qt reports glyph boxes far out (100000 pixels and more) when no font is found at all; the
// bound keeps the conversion to pixels defined and lies beyond every image.
constexpr double kFarthest = 1 << 24;

// Qt's baseline is a line between rows: the one under the pen's row.
QPointF Baseline(QPointF fraction) {
    return fraction + QPointF(0, 1);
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
                            double scale, QRect pixels, QImage* canvas) {
    if (pixels.isEmpty()) return {};
    QImage fresh;
    QImage& alpha = canvas ? *canvas : fresh;
    if (alpha.size() != pixels.size()) alpha = QImage(pixels.size(), QImage::Format_Alpha8);
    if (alpha.isNull()) return {};
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.translate(-pixels.topLeft());
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(Baseline(fraction), string);
    }
    return Cropped(alpha, pixels.topLeft());
}

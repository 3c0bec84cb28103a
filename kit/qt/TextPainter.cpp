// Text in the view's face: the glyphs' coverage is rendered into a mask, then blended from the
// low colour toward the high colour, so that drawing the same string again changes nothing.
#include "TextPainter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

constexpr char kFamily[] = "Liberation Sans";

// Says once, on stderr, that text will look and measure differently from its design.
void WarnIfFaceMissing(const QFont& font) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    const QString resolved = QFontInfo(font).family();
    if (resolved != QLatin1String(kFamily)) {
        qWarning("The font %s is not installed (found %s instead): text will not fit its place.",
                 kFamily, qPrintable(resolved));
    }
}

uint8 Blend(uint8 low, uint8 high, int coverage) {
    return static_cast<uint8>((low * (255 - coverage) + high * coverage + 127) / 255);
}

}  // namespace

QFont ViewFont(float size) {
    QFont font(QString::fromLatin1(kFamily));
    // Qt sizes fonts in whole pixels; the bound keeps absurd sizes from exhausting memory.
    font.setPixelSize(static_cast<int>(std::clamp(std::lround(size), 1L, 4096L)));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

float TextWidth(const char* text, float size) {
    if (!text) return 0;
    return static_cast<float>(
        QFontMetricsF(ViewFont(size)).horizontalAdvance(QString::fromUtf8(text)));
}

void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low) {
    if (!text || !*text || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    const QString string = QString::fromUtf8(text);
    const QFont font = ViewFont(size);
    WarnIfFaceMissing(font);

    // The mask covers the glyphs' ink with a margin for smoothing and hinting, in whole device
    // pixels of the image and clipped to it.
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.boundingRect(string)
                           .united(metrics.tightBoundingRect(string))
                           .translated(origin.x, origin.y + 1)
                           .adjusted(-2, -2, 2, 2);
    const double scale = image.devicePixelRatio();
    const QRect area = QRect(QPoint(static_cast<int>(std::floor(ink.left() * scale)),
                                    static_cast<int>(std::floor(ink.top() * scale))),
                             QPoint(static_cast<int>(std::ceil(ink.right() * scale)),
                                    static_cast<int>(std::ceil(ink.bottom() * scale))))
                           .intersected(image.rect());
    if (area.isEmpty()) return;

    // White glyphs over transparency: each mask pixel's alpha is the glyphs' coverage there.
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Qt's baseline is a line between rows: the one under row origin.y.
        painter.drawText(QPointF(origin.x - area.left() / scale, origin.y + 1 - area.top() / scale),
                         string);
    }

    for (int y = 0; y < mask.height(); ++y) {
        const auto* coverage = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < mask.width(); ++x) {
            const int a = qAlpha(coverage[x]);
            if (a == 0) continue;
            pixels[x] = qRgb(Blend(low.red, high.red, a), Blend(low.green, high.green, a),
                             Blend(low.blue, high.blue, a));
        }
    }
}

// A string's width and ink bounds, asked of Qt's metrics of the font.
#include "TextLayout.h"

#include <QFontMetricsF>

TextLayout LayOutText(const QString& string, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(string);
    // The line's box from the pen, and the glyphs' own, which reach past it where a glyph
    // overhangs its advance; the margin holds the smoothing of edges that lie between pixels.
    constexpr double kMargin = 2;
    const QRectF line(0, -metrics.ascent(), width, metrics.ascent() + metrics.descent());
    const QRectF ink = line.united(metrics.tightBoundingRect(string))
                           .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    return {static_cast<float>(width), ink};
}

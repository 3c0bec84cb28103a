// A string's width and ink bounds, asked of Qt's metrics of the font.
#include "TextLayout.h"

#include <QFontMetricsF>

TextLayout LayOutText(const QString& string, const QFont& font) {
    const QFontMetricsF metrics(font);
    // The logical box holds the line's height, the tight one a glyph that reaches past its
    // advance; the margin holds the smoothing of edges that lie between pixels.
    constexpr double kMargin = 2;
    const QRectF ink = metrics.boundingRect(string)
                           .united(metrics.tightBoundingRect(string))
                           .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    return {static_cast<float>(metrics.horizontalAdvance(string)), ink};
}

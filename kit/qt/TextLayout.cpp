// A string's width, ink bounds and glyphs, asked of Qt's metrics of the font or of one layout.
#include "TextLayout.h"

#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextLine>

namespace {

// The margin holds the smoothing of edges that lie between pixels.
constexpr double kMargin = 2;

// The line's box from the pen, and the glyphs' own, which reach past it where a glyph overhangs
// its advance.
QRectF Ink(double width, double ascent, double descent, const QRectF& glyphs) {
    const QRectF line(0, -ascent, width, ascent + descent);
    return line.united(glyphs).adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

}  // namespace

TextLayout LayOutText(const QString& string, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(string);
    return {static_cast<float>(width),
            Ink(width, metrics.ascent(), metrics.descent(), metrics.tightBoundingRect(string)),
            {}};
}

TextLayout ShapeText(const QString& string, const QFont& font) {
    QTextLayout layout(string, font);
    // Kept past endLayout, the shaping serves glyphRuns too, which would otherwise shape the
    // string again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textLength() != string.size()) return LayOutText(string, font);

    TextLayout shaped;
    const double width = line.horizontalAdvance();
    shaped.width = static_cast<float>(width);
    shaped.glyphs = layout.glyphRuns();
    // The layout puts the line's top at 0 and its baseline at its ascent; the glyphs move up onto
    // the pen's baseline. The ascent is a whole number of 64ths of a pixel, as every position
    // is, so they stay exactly where drawing the whole string puts them.
    const double baseline = line.ascent();
    QRectF glyphBounds;
    for (QGlyphRun& run : shaped.glyphs) {
        QList<QPointF> positions = run.positions();
        const QList<quint32> indexes = run.glyphIndexes();
        const QRawFont face = run.rawFont();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            positions[i].ry() -= baseline;
            glyphBounds |= face.boundingRect(indexes[i]).translated(positions[i]);
        }
        run.setPositions(positions);
    }
    shaped.ink = Ink(width, line.ascent(), line.descent(), glyphBounds);
    return shaped;
}

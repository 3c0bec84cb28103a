// A string as Qt lays it out in a font: how far the pen moves past it, where its ink may fall and,
// once shaped, the glyphs that draw it.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

struct TextLayout {
    // QFontMetricsF::horizontalAdvance: trailing spaces included.
    float width = 0;
    // In the font's pixels from the pen's point on the baseline; every pixel that Qt's drawing
    // of the string covers lies inside.
    QRectF ink;
    // The string's glyphs, placed from the pen's point on the baseline, as QPainter::drawText
    // places them; empty from LayOutText, and where one line of QTextLayout does not hold the
    // whole string (a line separator), which only QPainter::drawText draws as it does.
    QList<QGlyphRun> glyphs;
};

// Qt's metrics of the font, each asked on its own, as QPainter::drawText lays a string out: the
// reference. No glyphs.
TextLayout LayOutText(const QString& string, const QFont& font);

// One QTextLayout of `string`: the width and ink of LayOutText and the glyphs, shaped once.
TextLayout ShapeText(const QString& string, const QFont& font);

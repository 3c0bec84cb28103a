// A string as Qt lays it out in a font: how far the pen moves past it and where its ink may fall.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

struct TextLayout {
    // QFontMetricsF::horizontalAdvance: trailing spaces included.
    float width = 0;
    // In the font's pixels from the pen's point on the baseline; every pixel that Qt's drawing
    // of the string covers lies inside.
    QRectF ink;
};

TextLayout LayOutText(const QString& string, const QFont& font);

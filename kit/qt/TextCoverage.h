// Qt's own drawing of a string as coverage: one alpha byte per device pixel.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

// Coverage, and where its top-left pixel lies from the pen's device pixel.
struct CoverageMask {
    QImage alpha;  // QImage::Format_Alpha8; null when nothing is covered
    QPoint offset;
};

// The device pixels, from the pen's device pixel, inside which a string whose ink bounds are
// `ink` (TextLayout::ink) is drawn for a pen whose position has fractional parts `fraction`, at
// `scale` (> 0) device pixels per unit. Bounds beyond any image that a view can have are cut to
// it.
QRect InkPixels(const QRectF& ink, QPointF fraction, double scale);

// `string` drawn whole by QPainter::drawText in `font` onto an alpha image, for a pen whose
// position has fractional parts `fraction`, at `scale` device pixels per unit, within `pixels`
// (from the pen's device pixel) alone: the caller gives the part of its image that the string
// can cover, so that the mask is never larger than that. Cropped to the pixels covered. This is
// Qt's own drawing, the reference for RenderGlyphs.
CoverageMask RenderCoverage(const QString& string, const QFont& font, QPointF fraction,
                            double scale, QRect pixels);

// The same coverage from the string's glyphs (TextLayout::glyphs) drawn by
// QPainter::drawGlyphRun onto `canvas`, an opaque-black-on-transparent image whose alpha is the
// coverage: Qt blends onto premultiplied colour about twice as fast as onto alpha alone, and
// fills large glyphs there without starting threads of its own. The canvas is made anew only
// when its size is another: a counter's strings share a size, and a QImage keeps the painting
// engine that Qt makes for it.
CoverageMask RenderGlyphs(const QList<QGlyphRun>& glyphs, QPointF fraction, double scale,
                          QRect pixels, QImage& canvas);

// The view's text: its one face, the width of a string, and drawing it over the image.
#pragma once

#include <QFont>
#include <QImage>

#include "Geometry.h"
#include "IntactTexts.h"
#include "TextCache.h"

// Liberation Sans at a pixel size of `size` rounded to a whole pixel (1 to 4096), grey-scale
// smoothed and fully hinted: Qt then rasterises a glyph the same way every time, where with
// lighter hinting its large glyphs came out differently once small ones had been drawn.
QFont ViewFont(float size);

// How PaintText gets a string's coverage, and TextWidth its width: through the cache and the
// record of intact strings, from the string shaped once and its glyphs drawn, or straight from
// Qt each time, its metrics asked and the whole string drawn by QPainter::drawText. The two give
// the same pixels and widths; the direct path is the reference that tests hold the cached one
// to.
enum class TextPath { Cached, Direct };

// How far the pen moves past `text` (UTF-8) in ViewFont(size).
float TextWidth(const char* text, float size, TextCache& cache, TextPath path = TextPath::Cached);

// Draws `text` (UTF-8) in ViewFont(size) into `image` (QImage::Format_RGB32, in view units of
// image.devicePixelRatio() device pixels). Its baseline is pixel row origin.y, the row that
// letters stand on, and its origin the left edge of column origin.x.
// A pixel covered by a fraction a of a glyph becomes low + (high - low) * a, whatever it held;
// pixels that no glyph touches keep their colour.
// With `intact` (the record of `image`), a string it holds is not drawn again, and what is
// drawn is added to it.
void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low, TextCache& cache, TextPath path = TextPath::Cached,
               IntactTexts* intact = nullptr);

// Where a line of text must leave its ink, taken from Qt's own layout of it in the view's face:
// an oracle for painted text that does not go through the kit's text painter.
#pragma once

#include <string>

#include "Geometry.h"

class BView;

// How far Qt's layout of `text` in Liberation Sans at `size` moves the pen.
float LaidOutWidth(const char* text, float size);

// "" when the pixels of `area` (edges included) that differ from `background` are the ink of
// `text` drawn at `pen` in Liberation Sans at `size` in `high`; otherwise what differs. The ink
// covers exactly the columns of the laid-out glyphs' bounds and the rows from the highest glyph
// top to the lowest bottom; every inked pixel lies between `background` and `high`, channel by
// channel, and the glyphs' stems, which cover whole pixels, show `high` itself.
std::string TextInkDiffers(const BView& view, BRect area, const char* text, float size, BPoint pen,
                           rgb_color high, rgb_color background = {255, 255, 255, 255});

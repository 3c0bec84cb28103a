// Where a line of text must leave its ink, by Qt's layout of its glyphs and their bounds.
#include "TextInk.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "ViewImage.h"

namespace {

// The face the screens are designed in, set up here rather than taken from the kit, so that the
// oracle stays what the text must look like whatever way the kit comes to draw it.
QFont LiberationSans(float size) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

struct Ink {
    std::set<int> columns;
    int top = 1 << 30, bottom = -1;
};

// Qt lays text out on a baseline between two rows, the one under the pen's. A fully hinted glyph
// is drawn from a whole pixel: its laid-out origin rounded down, kerning and the pen's fraction
// included.
Ink LaidOutInk(const char* text, float size, BPoint pen, BRect area) {
    QTextLayout layout(QString::fromUtf8(text), LiberationSans(size));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const double baseline = pen.y + 1.0;
    Ink ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); i++) {
            const QRectF bounds = run.rawFont().boundingRect(glyphs[i]);
            if (bounds.isEmpty()) continue;  // a space
            const double origin = std::floor(pen.x + positions[i].x());
            const double left = origin + bounds.left();
            const double right = origin + bounds.right();
            for (int x = static_cast<int>(std::floor(left)); x < std::ceil(right); x++) {
                if (area.left <= x && x <= area.right) ink.columns.insert(x);
            }
            ink.top = std::min(ink.top, static_cast<int>(std::floor(baseline + bounds.top())));
            ink.bottom =
                std::max(ink.bottom, static_cast<int>(std::ceil(baseline + bounds.bottom())) - 1);
        }
    }
    return ink;
}

std::string Describe(rgb_color color) {
    return "(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " +
           std::to_string(color.blue) + ")";
}

bool Between(uint8 value, uint8 one, uint8 other) {
    return std::min(one, other) <= value && value <= std::max(one, other);
}

}  // namespace

float LaidOutWidth(const char* text, float size) {
    return static_cast<float>(
        QFontMetricsF(LiberationSans(size)).horizontalAdvance(QString::fromUtf8(text)));
}

std::string TextInkDiffers(const BView& view, BRect area, const char* text, float size, BPoint pen,
                           rgb_color high, rgb_color background) {
    const Ink expected = LaidOutInk(text, size, pen, area);
    Ink shown;
    bool showsHigh = false;
    for (int y = static_cast<int>(area.top); y <= area.bottom; y++) {
        for (int x = static_cast<int>(area.left); x <= area.right; x++) {
            const rgb_color pixel = PixelAt(view, x, y);
            if (pixel == background) continue;
            shown.columns.insert(x);
            shown.top = std::min(shown.top, y);
            shown.bottom = std::max(shown.bottom, y);
            showsHigh = showsHigh || pixel == high;
            if (!Between(pixel.red, background.red, high.red) ||
                !Between(pixel.green, background.green, high.green) ||
                !Between(pixel.blue, background.blue, high.blue)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       Describe(pixel) + ", not between " + Describe(background) + " and " +
                       Describe(high);
            }
        }
    }
    if (shown.columns.empty()) return std::string("no ink of \"") + text + "\"";
    std::ostringstream faults;
    for (int x : expected.columns) {
        if (!shown.columns.count(x)) faults << "column " << x << " is not inked; ";
    }
    for (int x : shown.columns) {
        if (!expected.columns.count(x)) faults << "column " << x << " is inked; ";
    }
    if (shown.top != expected.top || shown.bottom != expected.bottom) {
        faults << "rows " << shown.top << ".." << shown.bottom << " are inked, not " << expected.top
               << ".." << expected.bottom << "; ";
    }
    if (!showsHigh) faults << "no pixel shows " << Describe(high) << "; ";
    return faults.str();
}

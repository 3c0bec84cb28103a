// What a view keeps of its text between drawings: fonts, layouts, coverage and blend colours.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <utility>

#include "Geometry.h"
#include "TextBlend.h"
#include "TextCoverage.h"
#include "TextLayout.h"

// Everything here is what Qt gives for its key, and Qt gives the same for the same key as long
// as the program runs (fonts are found once, at the first font made), so nothing is ever out of
// date: an entry goes only when its cache is full and is emptied whole, which keeps each small.
// Strings repeat from one painting to the next (a status line redrawn over itself, a width
// asked for before drawing), so a repeated string costs look-ups and a copy of its pixels.
// What a call returns holds until the next call of the same kind.
class TextCache {
public:
    // ViewFont at `pixelSize`, kept for the cache's life: a view uses a few sizes, and making a
    // font costs as much as laying out a short string. The first one made says once, on stderr,
    // when the view's face is not installed.
    const QFont& Font(int pixelSize);
    // ShapeText of `string` in Font(pixelSize).
    const TextLayout& Layout(const QString& string, int pixelSize);
    // RenderGlyphs of Layout(string, pixelSize)'s glyphs, or RenderCoverage of `string` in
    // Font(pixelSize) where it has none; `pixels` as they take them.
    const CoverageMask& Coverage(const QString& string, int pixelSize, QPointF fraction,
                                 double scale, QRect pixels);
    // Drops the fonts and layouts, which belong to the thread that made them, before that
    // thread ends; the coverage of strings stays.
    void ForgetFonts() {
        fonts_.clear();
        layouts_.clear();
    }
    // The blend table from `low` to `high`.
    const std::array<QRgb, 256>& Colors(rgb_color high, rgb_color low) {
        return colors_.For(high, low);
    }

private:
    struct CoverageKey {
        QString string;
        int pixelSize;
        QPointF fraction;
        double scale;
        QRect pixels;

        bool operator==(const CoverageKey&) const = default;
    };
    friend size_t qHash(const CoverageKey& key, size_t seed);

    QHash<int, QFont> fonts_;
    bool faceChecked_ = false;
    QHash<std::pair<QString, int>, TextLayout> layouts_;
    QHash<CoverageKey, CoverageMask> coverage_;
    QImage canvas_;  // what RenderGlyphs draws on
    BlendColors colors_;
};

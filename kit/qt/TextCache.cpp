// A view's text cache: each entry made once from Qt, kept until its cache is full.
#include "TextCache.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <utility>

#include "TextPainter.h"

namespace {

// The same family that ViewFont asks for; the two must change together, or the check below
// compares against the wrong name.
constexpr char kFamily[] = "Liberation Sans";

// Says that text will look and measure differently from its design.
void WarnIfFaceMissing(const QFont& font) {
    // A platform that offers Qt no fonts at all (the minimal one) draws no text to look at.
    if (QFontDatabase::families().isEmpty()) return;
    // QFontInfo gives the family that Qt matched, where font.family() would only repeat the one
    // requested.
    const QString resolved = QFontInfo(font).family();
    if (resolved.isEmpty()) {
        qWarning(
            "The font %s is not installed, and no other font is found: text will not show "
            "as designed.",
            kFamily);
    } else if (resolved != QLatin1String(kFamily)) {
        qWarning("The font %s is not installed (found %s instead): text will not fit its place.",
                 kFamily, qPrintable(resolved));
    }
}

}  // namespace

size_t qHash(const TextCache::CoverageKey& key, size_t seed) {
    return qHashMulti(seed, key.string, key.pixelSize, key.fraction.x(), key.fraction.y(),
                      key.scale, key.pixels.x(), key.pixels.y(), key.pixels.width(),
                      key.pixels.height());
}

const QFont& TextCache::Font(int pixelSize) {
    auto found = fonts_.constFind(pixelSize);
    if (found == fonts_.constEnd()) {
        found = fonts_.insert(pixelSize, ViewFont(static_cast<float>(pixelSize)));
        // The flag outlives ForgetFonts, so fonts made again afterwards do not repeat the warning.
        if (!faceChecked_) WarnIfFaceMissing(*found);
        faceChecked_ = true;
    }
    return *found;
}

const TextLayout& TextCache::Layout(const QString& string, int pixelSize) {
    constexpr int kMostKept = 512;
    const std::pair<QString, int> key{string, pixelSize};
    if (auto found = layouts_.constFind(key); found != layouts_.constEnd()) return *found;
    // Emptied only on a miss and before the insert, so the new entry survives: the 513th layout
    // becomes the only one kept.
    if (layouts_.size() >= kMostKept) layouts_.clear();
    return *layouts_.insert(key, ShapeText(string, Font(pixelSize)));
}

const CoverageMask& TextCache::Coverage(const QString& string, int pixelSize, QPointF fraction,
                                        double scale, QRect pixels) {
    constexpr int kMostKept = 256;
    // Only the pen's fraction is in the key: pens at x 10.25 and 50.25 share a mask if y's
    // fraction, scale and `pixels` agree too. A string cut differently by the image's edge gets
    // its own.
    const CoverageKey key{string, pixelSize, fraction, scale, pixels};
    if (auto found = coverage_.constFind(key); found != coverage_.constEnd()) return *found;
    // This refers into layouts_, which Font below leaves alone.
    const QList<QGlyphRun>& glyphs = Layout(string, pixelSize).glyphs;
    CoverageMask mask = glyphs.isEmpty()
                            ? RenderCoverage(string, Font(pixelSize), fraction, scale, pixels)
                            : RenderGlyphs(glyphs, fraction, scale, pixels, canvas_);
    if (coverage_.size() >= kMostKept) coverage_.clear();
    // A mask with nothing covered is kept too, so a string of spaces is not rendered again.
    return *coverage_.insert(key, std::move(mask));
}

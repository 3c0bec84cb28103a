// Text in the view's face: the glyphs' coverage is blended from the low colour toward the high
// colour, so that drawing the same string again changes nothing. Each glyph's coverage is kept
// per position within a pixel and composed at the places that Qt's layout gives, added up from
// the pairs of characters it has laid out, so that a string never drawn before, such as a
// counter's next value, costs a few look-ups and copies.
#include "TextPainter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr char kFamily[] = "Liberation Sans";

// Says once, on stderr, that text will look and measure differently from its design.
void WarnIfFaceMissing(const QFont& font) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    // A platform that offers Qt no fonts at all (the minimal one) draws no text to look at.
    if (QFontDatabase::families().isEmpty()) return;
    const QString resolved = QFontInfo(font).family();
    if (resolved != QLatin1String(kFamily)) {
        qWarning("The font %s is not installed (found %s instead): text will not fit its place.",
                 kFamily, qPrintable(resolved));
    }
}

uint8 Blend(uint8 low, uint8 high, int coverage) {
    return static_cast<uint8>((low * (255 - coverage) + high * coverage + 127) / 255);
}

// The pixel size that ViewFont gives `size`.
int PixelSizeOf(float size) {
    return static_cast<int>(std::clamp(std::lround(size), 1L, 4096L));
}

// Qt keeps glyph positions in 64ths of a pixel; so do the caches.
constexpr int kSubpixels = 64;

}  // namespace

QFont ViewFont(float size) {
    QFont font(QString::fromLatin1(kFamily));
    // Qt sizes fonts in whole pixels; the bound keeps absurd sizes from exhausting memory.
    font.setPixelSize(PixelSizeOf(size));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

namespace {

// A string as Qt lays it out in the view's face: its width, and, when all its glyphs come from
// that face in one run, each glyph with its place from the pen in 64ths of a pixel.
struct Layout {
    float width = 0;
    bool composable = false;
    std::vector<quint32> glyphs;
    std::vector<QPoint> places;
};

// ViewFont at `pixelSize`, made once: making a font costs as much as laying out a short string.
const QFont& CachedFont(int pixelSize) {
    static QHash<int, QFont> fonts;
    auto found = fonts.constFind(pixelSize);
    if (found == fonts.constEnd()) {
        found = fonts.insert(pixelSize, ViewFont(static_cast<float>(pixelSize)));
        WarnIfFaceMissing(*found);
    }
    return *found;
}

// The glyphs of ViewFont at `pixelSize`, as Qt's layout hands them out.
const QRawFont& CachedFace(int pixelSize) {
    static QHash<int, QRawFont> faces;
    auto found = faces.constFind(pixelSize);
    if (found == faces.constEnd()) {
        found = faces.insert(pixelSize, QRawFont::fromFont(CachedFont(pixelSize)));
    }
    return *found;
}

Layout LayOut(const QString& string, int pixelSize) {
    const QFont& font = CachedFont(pixelSize);
    QTextLayout layout(string, font);
    // Keeps the shaped glyphs for glyphRuns, which would otherwise shape the string again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Layout result;
    if (!line.isValid()) return result;
    // The same width as QFontMetricsF::horizontalAdvance, trailing spaces included.
    result.width = static_cast<float>(line.horizontalAdvance());
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != CachedFace(pixelSize)) return result;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF place = (positions[i] - QPointF(0, line.ascent())) * kSubpixels;
        result.glyphs.push_back(glyphs[i]);
        result.places.emplace_back(static_cast<int>(std::lround(place.x())),
                                   static_cast<int>(std::lround(place.y())));
    }
    result.composable = true;
    return result;
}

// How Qt lays out printable ASCII in the face at one pixel size, learnt from its layout one
// character and one pair at a time. With full hinting, Qt moves from one glyph's place to the
// next by the first one's advance and its kerning with the second, in whole pixels; so a string
// of such characters is laid out by adding up its pairs: a counter's next value then costs a
// few look-ups where Qt's layout of it would cost as much as drawing it. A pair that Qt moves
// on by a fraction of a pixel (this face kerns "11" so) places its neighbours too, and strings
// holding it are left to Qt's layout.
class PairLayout {
public:
    explicit PairLayout(int pixelSize) : pixelSize_(pixelSize) {}

    // `string` laid out as Qt lays it out; nothing when some character is not printable ASCII
    // or some pair does not come out as its two characters alone (a ligature, a glyph from
    // another face) moved on by whole pixels, and Qt must lay the string out whole.
    std::optional<Layout> LayOut(const QString& string) {
        if (string.isEmpty()) return std::nullopt;
        Layout result;
        result.glyphs.reserve(static_cast<size_t>(string.size()));
        result.places.reserve(static_cast<size_t>(string.size()));
        int x = 0;
        for (qsizetype i = 0; i < string.size(); ++i) {
            const Character* character = Learnt(string[i].unicode());
            if (!character) return std::nullopt;
            if (i > 0) {
                const std::optional<int> step = Step(string[i - 1].unicode(), string[i].unicode());
                if (!step) return std::nullopt;
                x += *step;
            } else {
                x = character->place.x();
            }
            result.glyphs.push_back(character->glyph);
            result.places.emplace_back(x, character->place.y());
            if (i + 1 == string.size()) {
                result.width = static_cast<float>((x - character->place.x() + character->width) /
                                                  static_cast<double>(kSubpixels));
            }
        }
        result.composable = true;
        return result;
    }

private:
    static constexpr char16_t kFirst = 0x20;
    static constexpr char16_t kLast = 0x7e;
    static constexpr int kCount = kLast - kFirst + 1;

    // A character laid out alone: its glyph, the glyph's place, and the width, in 64ths.
    struct Character {
        quint32 glyph = 0;
        QPoint place;
        int width = 0;
    };
    // A pair not yet laid out, and one that does not add up.
    static constexpr int kUnknown = INT_MIN;
    static constexpr int kWhole = INT_MIN + 1;

    const Character* Learnt(char16_t code) {
        if (code < kFirst || code > kLast) return nullptr;
        std::optional<Character>& character = characters_[code - kFirst];
        if (!known_[code - kFirst]) {
            known_[code - kFirst] = true;
            const Layout alone = ::LayOut(QString(QChar(code)), pixelSize_);
            if (alone.composable && alone.glyphs.size() == 1) {
                character = Character{alone.glyphs[0], alone.places[0],
                                      static_cast<int>(std::lround(alone.width * kSubpixels))};
            }
        }
        return character ? &*character : nullptr;
    }

    // How far the second glyph of `first`, `second` lies from the first; both are learnt.
    std::optional<int> Step(char16_t first, char16_t second) {
        int& step = steps_[static_cast<size_t>((first - kFirst) * kCount + (second - kFirst))];
        if (step == kUnknown) {
            const QChar pair[] = {QChar(first), QChar(second)};
            const Layout both = ::LayOut(QString(pair, 2), pixelSize_);
            const Character& a = *Learnt(first);
            const Character& b = *Learnt(second);
            const bool adds =
                both.composable && both.glyphs.size() == 2 && both.glyphs[0] == a.glyph &&
                both.glyphs[1] == b.glyph && both.places[0] == a.place &&
                both.places[1].y() == b.place.y() &&
                (both.places[1].x() - both.places[0].x()) % kSubpixels == 0 &&
                std::lround(both.width * kSubpixels) == both.places[1].x() - b.place.x() + b.width;
            step = adds ? both.places[1].x() - both.places[0].x() : kWhole;
        }
        if (step == kWhole) return std::nullopt;
        return step;
    }

    int pixelSize_;
    std::array<bool, kCount> known_{};
    std::array<std::optional<Character>, kCount> characters_{};
    std::vector<int> steps_ = std::vector<int>(kCount * kCount, kUnknown);
};

// Layouts repeat (a status field redrawn over itself, a width asked for before drawing); the
// cache is emptied whole when full, which keeps it small and simple.
const Layout& CachedLayout(const QString& string, int pixelSize) {
    static QHash<std::pair<QString, int>, Layout> cache;
    static std::unordered_map<int, PairLayout> pairs;
    constexpr int kMostKept = 512;
    const std::pair<QString, int> key{string, pixelSize};
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    if (cache.size() >= kMostKept) cache.clear();
    auto layout = pairs.try_emplace(pixelSize, pixelSize).first->second.LayOut(string);
    return *cache.insert(key, layout ? std::move(*layout) : LayOut(string, pixelSize));
}

}  // namespace

float TextWidth(const char* text, float size, TextPath path) {
    if (!text) return 0;
    const QString string = QString::fromUtf8(text);
    if (path == TextPath::Direct) {
        return static_cast<float>(
            QFontMetricsF(CachedFont(PixelSizeOf(size))).horizontalAdvance(string));
    }
    return CachedLayout(string, PixelSizeOf(size)).width;
}

namespace {

// Coverage, one alpha byte per device pixel, and where its top-left pixel lies from the pen's
// pixel (for a string) or from the pixel of the glyph's place (for a glyph).
struct CoverageMask {
    QImage alpha;
    QPoint offset;
};

// The mask of `string` drawn by Qt for a pen whose position has fractional parts `fraction`.
CoverageMask RenderCoverage(const QString& string, const QFont& font, QPointF fraction,
                            double scale) {
    WarnIfFaceMissing(font);
    const QFontMetricsF metrics(font);
    // Qt's baseline is a line between rows: the one under the pen's row.
    const QPointF baseline = fraction + QPointF(0, 1);
    const QRectF ink = metrics.boundingRect(string)
                           .united(metrics.tightBoundingRect(string))
                           .translated(baseline)
                           .adjusted(-2, -2, 2, 2);
    const QPoint topLeft(static_cast<int>(std::floor(ink.left() * scale)),
                         static_cast<int>(std::floor(ink.top() * scale)));
    const QPoint bottomRight(static_cast<int>(std::ceil(ink.right() * scale)),
                             static_cast<int>(std::ceil(ink.bottom() * scale)));
    QImage alpha(QRect(topLeft, bottomRight).size(), QImage::Format_Alpha8);
    alpha.fill(0);
    if (!alpha.isNull()) {
        QPainter painter(&alpha);
        painter.translate(-topLeft);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(baseline, string);
    }
    return {alpha, topLeft};
}

// The smallest mask that holds every covered pixel of `alpha`, whose top-left pixel lies at
// `offset`; a null image when none is covered.
CoverageMask Cropped(const QImage& alpha, QPoint offset) {
    QRect covered;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x) {
            if (row[x] != 0) covered |= QRect(x, y, 1, 1);
        }
    }
    if (covered.isEmpty()) return {};
    return {alpha.copy(covered), offset + covered.topLeft()};
}

// The mask of glyph `glyph` of the face at `pixelSize` as Qt draws it at a place whose
// fractional parts are `subpixel` 64ths of a pixel.
CoverageMask RenderGlyph(int pixelSize, quint32 glyph, QPoint subpixel) {
    const QRawFont& face = CachedFace(pixelSize);
    // Room on every side for the glyph's outline, its smoothing and any rounding of its place.
    const QRectF outline = face.boundingRect(glyph);
    constexpr int kRoom = 4;
    const QPoint origin(kRoom - static_cast<int>(std::floor(outline.left())),
                        kRoom - static_cast<int>(std::floor(outline.top())));
    QImage alpha(static_cast<int>(std::ceil(outline.width())) + 3 * kRoom,
                 static_cast<int>(std::ceil(outline.height())) + 3 * kRoom, QImage::Format_Alpha8);
    alpha.fill(0);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(origin) + QPointF(subpixel) / kSubpixels});
    {
        QPainter painter(&alpha);
        painter.setPen(Qt::black);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    return Cropped(alpha, -origin);
}

struct GlyphKey {
    int pixelSize;
    quint32 glyph;
    QPoint subpixel;

    bool operator==(const GlyphKey& other) const {
        return pixelSize == other.pixelSize && glyph == other.glyph && subpixel == other.subpixel;
    }
};

size_t qHash(const GlyphKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.pixelSize, key.glyph, key.subpixel.x(), key.subpixel.y());
}

// A face has a few hundred glyphs and a pen a few places within a pixel: the glyphs are kept
// until the cache is full, then it is emptied whole.
const CoverageMask& CachedGlyph(const GlyphKey& key) {
    static QHash<GlyphKey, CoverageMask> cache;
    constexpr int kMostKept = 4096;
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    if (cache.size() >= kMostKept) cache.clear();
    return *cache.insert(key, RenderGlyph(key.pixelSize, key.glyph, key.subpixel));
}

int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A string's coverage: masks that cover no pixel in common, each with its offset from the pen's
// pixel. Qt's own drawing makes one; composition one per glyph that covers anything.
using Coverage = std::vector<CoverageMask>;

// Whether two placed masks cover a pixel in common.
bool Overlap(const CoverageMask& a, const CoverageMask& b) {
    const QRect common = QRect(a.offset, a.alpha.size()) & QRect(b.offset, b.alpha.size());
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const uchar* rowA = a.alpha.constScanLine(y - a.offset.y()) - a.offset.x();
        const uchar* rowB = b.alpha.constScanLine(y - b.offset.y()) - b.offset.x();
        for (int x = common.left(); x <= common.right(); ++x) {
            if (rowA[x] != 0 && rowB[x] != 0) return true;
        }
    }
    return false;
}

// The glyphs of a composable layout, for a pen whose position has fractional parts `fraction`,
// at the places Qt's layout gives them; nothing when two cover a pixel in common, since there
// Qt's result is not simply the one or the other.
std::optional<Coverage> ComposeCoverage(const Layout& layout, int pixelSize, QPointF fraction) {
    // Qt's baseline is a line between rows: the one under the pen's row.
    const QPoint pen(static_cast<int>(std::floor(fraction.x() * kSubpixels)),
                     static_cast<int>(std::floor((fraction.y() + 1) * kSubpixels)));
    Coverage glyphs;
    glyphs.reserve(layout.glyphs.size());
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const QPoint place = pen + layout.places[i];
        const QPoint whole(FloorDiv(place.x(), kSubpixels), FloorDiv(place.y(), kSubpixels));
        const CoverageMask& mask =
            CachedGlyph({pixelSize, layout.glyphs[i], place - whole * kSubpixels});
        if (mask.alpha.isNull()) continue;
        glyphs.push_back({mask.alpha, whole + mask.offset});
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            if (Overlap(glyphs[i], glyphs[j])) return std::nullopt;
        }
    }
    return glyphs;
}

// What a string's coverage mask depends on.
struct CoverageKey {
    QString string;
    int pixelSize;
    QPointF fraction;
    double scale;

    bool operator==(const CoverageKey& other) const {
        return string == other.string && pixelSize == other.pixelSize &&
               fraction == other.fraction && scale == other.scale;
    }
};

size_t qHash(const CoverageKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.string, key.pixelSize, key.fraction.x(), key.fraction.y(),
                      key.scale);
}

Coverage MakeCoverage(const CoverageKey& key) {
    // Glyphs are composed at one device pixel per unit; other ratios ask Qt for the string.
    // So does large text, such as a title: it is drawn once per screen, and Qt draws its few
    // glyphs faster in one go than one by one.
    constexpr int kLargestComposed = 48;
    if (key.scale == 1 && key.pixelSize <= kLargestComposed) {
        const Layout& layout = CachedLayout(key.string, key.pixelSize);
        if (layout.composable) {
            if (auto composed = ComposeCoverage(layout, key.pixelSize, key.fraction)) {
                return *composed;
            }
        }
    }
    return {RenderCoverage(key.string, CachedFont(key.pixelSize), key.fraction, key.scale)};
}

// Strings repeat from one painting to the next (a status line redrawn over itself), so their
// masks are kept; the cache is emptied whole when full, which keeps it small and simple.
const Coverage& CachedCoverage(const CoverageKey& key) {
    static QHash<CoverageKey, Coverage> cache;
    constexpr int kMostKept = 256;
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    if (cache.size() >= kMostKept) cache.clear();
    return *cache.insert(key, MakeCoverage(key));
}

// The 256 colours from `low` (no coverage) to `high` (full coverage), made again only when the
// colours change, which a painting seldom does.
const std::array<QRgb, 256>& BlendTable(rgb_color high, rgb_color low) {
    static std::array<QRgb, 256> table;
    static std::optional<std::pair<rgb_color, rgb_color>> made;
    if (!made || !(made->first == high) || !(made->second == low)) {
        for (int a = 0; a < 256; ++a) {
            table[a] = qRgb(Blend(low.red, high.red, a), Blend(low.green, high.green, a),
                            Blend(low.blue, high.blue, a));
        }
        made = {high, low};
    }
    return table;
}

void BlendMask(QImage& image, const CoverageMask& mask, QPoint at, rgb_color high, rgb_color low) {
    const QRect area = QRect(at, mask.alpha.size()).intersected(image.rect());
    if (area.isEmpty()) return;
    const std::array<QRgb, 256>& colors = BlendTable(high, low);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = area.width();
    const uchar* maskBits = mask.alpha.constBits();
    const qsizetype maskStride = mask.alpha.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* coverage = maskBits + (y - at.y()) * maskStride + (area.left() - at.x());
        auto* pixels = reinterpret_cast<QRgb*>(bits + y * stride) + area.left();
        // Without a branch: which pixels a glyph covers is too irregular to predict.
        for (int x = 0; x < width; ++x) {
            const QRgb covered = 0u - QRgb{coverage[x] != 0};
            pixels[x] = (colors[coverage[x]] & covered) | (pixels[x] & ~covered);
        }
    }
}

}  // namespace

bool IntactTexts::Holds(const Drawing& drawing) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.drawing == drawing; });
}

void IntactTexts::Add(const Drawing& drawing, QRect pixels) {
    Spoil(pixels);
    // A view shows a few strings at a time; more are forgotten, oldest first.
    constexpr size_t kMostKept = 16;
    if (entries_.size() == kMostKept) entries_.erase(entries_.begin());
    entries_.push_back({drawing, pixels});
    around_ =
        std::accumulate(entries_.begin(), entries_.end(), QRect(),
                        [](QRect around, const Entry& entry) { return around | entry.pixels; });
}

void IntactTexts::Spoil(QRect pixels) {
    // Most drawing happens far from any string: one test passes it.
    if (!around_.intersects(pixels)) return;
    std::erase_if(entries_, [&](const Entry& entry) { return entry.pixels.intersects(pixels); });
}

void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low, TextPath path, IntactTexts* intact) {
    if (!text || !*text || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    const QString string = QString::fromUtf8(text);
    const int pixelSize = PixelSizeOf(size);

    const double scale = image.devicePixelRatio();
    const QPointF pen(origin.x, origin.y);
    const QPoint whole(static_cast<int>(std::floor(pen.x())),
                       static_cast<int>(std::floor(pen.y())));
    const CoverageKey key{string, pixelSize, pen - QPointF(whole), scale};
    const QPoint at(static_cast<int>(whole.x() * scale), static_cast<int>(whole.y() * scale));
    if (path == TextPath::Direct) {
        const CoverageMask mask =
            RenderCoverage(string, CachedFont(pixelSize), key.fraction, scale);
        BlendMask(image, mask, at + mask.offset, high, low);
        return;
    }
    const IntactTexts::Drawing drawing{string, pixelSize, pen * scale, high, low};
    if (intact && intact->Holds(drawing)) return;
    QRect written;
    for (const CoverageMask& mask : CachedCoverage(key)) {
        BlendMask(image, mask, at + mask.offset, high, low);
        written |= QRect(at + mask.offset, mask.alpha.size());
    }
    if (intact) intact->Add(drawing, written);
}

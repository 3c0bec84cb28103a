// Text in the view's face: the glyphs' coverage is rendered into a mask, then blended from the
// low colour toward the high colour, so that drawing the same string again changes nothing.
#include "TextPainter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

constexpr char kFamily[] = "Liberation Sans";

// Says once, on stderr, that text will look and measure differently from its design.
void WarnIfFaceMissing(const QFont& font) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    const QString resolved = QFontInfo(font).family();
    if (resolved != QLatin1String(kFamily)) {
        qWarning("The font %s is not installed (found %s instead): text will not fit its place.",
                 kFamily, qPrintable(resolved));
    }
}

uint8 Blend(uint8 low, uint8 high, int coverage) {
    return static_cast<uint8>((low * (255 - coverage) + high * coverage + 127) / 255);
}

}  // namespace

QFont ViewFont(float size) {
    QFont font(QString::fromLatin1(kFamily));
    // Qt sizes fonts in whole pixels; the bound keeps absurd sizes from exhausting memory.
    font.setPixelSize(static_cast<int>(std::clamp(std::lround(size), 1L, 4096L)));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

float TextWidth(const char* text, float size) {
    if (!text) return 0;
    return static_cast<float>(
        QFontMetricsF(ViewFont(size)).horizontalAdvance(QString::fromUtf8(text)));
}

namespace {

// A string's glyph coverage, one alpha byte per device pixel, and where the mask's top-left
// pixel lies from the pen's pixel.
struct CoverageMask {
    QImage alpha;
    QPoint offset;
};

// The mask of `string` for a pen whose position has fractional parts `fraction`.
CoverageMask RenderCoverage(const QString& string, const QFont& font, QPointF fraction,
                            double scale) {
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

// What a coverage mask depends on.
struct CoverageKey {
    QString string;
    float size;
    QPointF fraction;
    double scale;

    bool operator==(const CoverageKey& other) const {
        return string == other.string && size == other.size && fraction == other.fraction &&
               scale == other.scale;
    }
};

size_t qHash(const CoverageKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.string, key.size, key.fraction.x(), key.fraction.y(), key.scale);
}

// Strings repeat from one painting to the next (a status line redrawn over itself), so their
// masks are kept; the cache is emptied whole when full, which keeps it small and simple.
const CoverageMask& CachedCoverage(const QString& string, float size, QPointF fraction,
                                   double scale) {
    static QHash<CoverageKey, CoverageMask> cache;
    constexpr int kMostKept = 256;
    const CoverageKey key{string, size, fraction, scale};
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    if (cache.size() >= kMostKept) cache.clear();
    return *cache.insert(key, RenderCoverage(string, ViewFont(size), fraction, scale));
}

}  // namespace

void PaintText(QImage& image, BPoint origin, const char* text, float size, rgb_color high,
               rgb_color low) {
    if (!text || !*text || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    const QString string = QString::fromUtf8(text);
    WarnIfFaceMissing(ViewFont(size));

    const double scale = image.devicePixelRatio();
    const QPointF pen(origin.x, origin.y);
    const QPoint whole(static_cast<int>(std::floor(pen.x())),
                       static_cast<int>(std::floor(pen.y())));
    const CoverageMask& mask = CachedCoverage(string, size, pen - QPointF(whole), scale);

    const QPoint at =
        QPoint(static_cast<int>(whole.x() * scale), static_cast<int>(whole.y() * scale)) +
        mask.offset;
    const QRect area = QRect(at, mask.alpha.size()).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* coverage = mask.alpha.constScanLine(y - at.y()) + (area.left() - at.x());
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const int a = coverage[x];
            if (a == 0) continue;
            pixels[x] = qRgb(Blend(low.red, high.red, a), Blend(low.green, high.green, a),
                             Blend(low.blue, high.blue, a));
        }
    }
}

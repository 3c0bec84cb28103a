// Rasterisation of rectangles and ellipses into a view's image.
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Far beyond any image, yet small enough that sums and device coordinates of it stay exact.
constexpr double kFarOutside = 1 << 24;

bool AllFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The pixel that a finite coordinate names.
int NearestPixel(float coordinate) {
    return static_cast<int>(
        std::clamp(std::floor(double{coordinate} + 0.5), -kFarOutside, kFarOutside));
}

// The device pixels first..last (empty when first > last) that the unit pixels
// firstUnit..lastUnit cover at `scale`, clipped to 0..limit - 1.
struct DeviceSpan {
    int first;
    int last;

    DeviceSpan(int firstUnit, int lastUnit, double scale, int limit)
        : first(static_cast<int>(std::max(0.0, std::floor(firstUnit * scale)))),
          last(static_cast<int>(std::min(limit - 1.0, std::floor((lastUnit + 1.0) * scale) - 1))) {}
};

QRgb Opaque(rgb_color color) {
    return qRgb(color.red, color.green, color.blue);
}

QRgb* Row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// Fills the unit pixels (left..right, top..bottom), edges included.
void FillUnits(QImage& image, int left, int top, int right, int bottom, QRgb value) {
    const double scale = image.devicePixelRatio();
    const DeviceSpan columns(left, right, scale, image.width());
    const DeviceSpan rows(top, bottom, scale, image.height());
    if (columns.first > columns.last || rows.first > rows.last) return;
    // The image's rows are reached through one pointer: asking the image for each row costs
    // more than filling a cell's. Wide rows are copied from the first, which is faster.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    const size_t width = static_cast<size_t>(columns.last - columns.first + 1);
    constexpr size_t kCopiedFrom = 16;
    const QRgb* first = row(rows.first) + columns.first;
    for (int y = rows.first; y <= rows.last; ++y) {
        QRgb* pixels = row(y) + columns.first;
        if (width >= kCopiedFrom && y > rows.first) {
            std::memcpy(pixels, first, width * sizeof(QRgb));
        } else {
            std::fill(pixels, pixels + width, value);
        }
    }
}

}  // namespace

int PixelSpan(float extent) {
    if (!std::isfinite(extent)) return 0;
    return std::max(0, NearestPixel(extent) + 1);
}

void FillRectPixels(QImage& image, BRect rect, rgb_color color) {
    if (!AllFinite({rect.left, rect.top, rect.right, rect.bottom})) return;
    FillUnits(image, NearestPixel(rect.left), NearestPixel(rect.top), NearestPixel(rect.right),
              NearestPixel(rect.bottom), Opaque(color));
}

void StrokeRectPixels(QImage& image, BRect rect, rgb_color color) {
    if (!AllFinite({rect.left, rect.top, rect.right, rect.bottom})) return;
    const int left = NearestPixel(rect.left);
    const int top = NearestPixel(rect.top);
    const int right = NearestPixel(rect.right);
    const int bottom = NearestPixel(rect.bottom);
    if (left > right || top > bottom) return;
    const QRgb value = Opaque(color);
    FillUnits(image, left, top, right, top, value);
    FillUnits(image, left, bottom, right, bottom, value);
    FillUnits(image, left, top, left, bottom, value);
    FillUnits(image, right, top, right, bottom, value);
}

void FillEllipsePixels(QImage& image, BPoint center, float xRadius, float yRadius,
                       rgb_color color) {
    if (!AllFinite({center.x, center.y, xRadius, yRadius})) return;
    const int cx = NearestPixel(center.x);
    const int cy = NearestPixel(center.y);
    const int rx = NearestPixel(xRadius);
    const int ry = NearestPixel(yRadius);
    if (rx < 0 || ry < 0) return;

    // A device pixel is in when its centre lies within the ellipse of radii r + 0.5 units about
    // the centre of the unit pixel (cx, cy). Doubling every length keeps the test in whole
    // numbers, so that pixels the same distance either side of the centre agree exactly.
    const double scale = image.devicePixelRatio();
    const double centerX = (2.0 * cx + 1) * scale;
    const double centerY = (2.0 * cy + 1) * scale;
    const double a2 = std::pow((2.0 * rx + 1) * scale, 2);
    const double b2 = std::pow((2.0 * ry + 1) * scale, 2);
    const DeviceSpan columns(cx - rx, cx + rx, scale, image.width());
    const DeviceSpan rows(cy - ry, cy + ry, scale, image.height());
    const QRgb value = Opaque(color);
    for (int y = rows.first; y <= rows.last; ++y) {
        const double dy = 2.0 * y + 1 - centerY;
        const auto inside = [&](int x) {
            const double dx = 2.0 * x + 1 - centerX;
            return dx * dx * b2 + dy * dy * a2 <= a2 * b2;
        };
        // An ellipse meets each row in one run of pixels: only its ends are searched for.
        int left = columns.first;
        while (left <= columns.last && !inside(left)) ++left;
        int right = columns.last;
        while (right >= left && !inside(right)) --right;
        if (left > right) continue;
        QRgb* row = Row(image, y);
        std::fill(row + left, row + right + 1, value);
    }
}

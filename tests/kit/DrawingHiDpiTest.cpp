// Drawing on a screen of two device pixels per unit: shapes and text resolved in device pixels,
// within the places they take at one pixel per unit.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "View.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};

// The device pixels of an image that are not white, and the 2 x 2 blocks holding more than
// one colour.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int mixedBlocks = 0;
};

Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb first = image.pixel(x, y);
            ink.mixedBlocks += image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first ||
                               image.pixel(x + 1, y + 1) != first;
        }
    }
    return ink;
}

// A white view of 60 x 60 units at `ratio` with one thing drawn on it.
template <typename Paint>
QImage Drawn(double ratio, Paint paint) {
    BView view(BRect(0, 0, 59, 59), "page", B_FOLLOW_NONE, B_WILL_DRAW);
    SetViewPixelRatio(view, ratio);
    view.SetHighColor(kWhite);
    view.FillRect(view.Bounds());
    view.SetHighColor({20, 20, 80, 255});
    paint(view);
    return ViewImage(view).copy();
}

TEST(DrawingHiDpi, TheImageHasTwiceTheDevicePixelsEachWay) {
    BView view(BRect(0, 0, 400, 420), "page", B_FOLLOW_NONE, B_WILL_DRAW);
    SetViewPixelRatio(view, 2);
    EXPECT_EQ(ViewImage(view).size(), QSize(802, 842));
    EXPECT_EQ(ViewImage(view).devicePixelRatio(), 2);
}

TEST(DrawingHiDpi, ARectangleCoversExactlyTwiceItsExtent) {
    const auto paint = [](BView& view) { view.FillRect(BRect(3, 5, 22, 24)); };
    const Ink once = InkOf(Drawn(1, paint));
    const Ink twice = InkOf(Drawn(2, paint));
    EXPECT_EQ(once.left, 3);
    EXPECT_EQ(once.right, 22);
    EXPECT_EQ(twice.left, 2 * once.left);
    EXPECT_EQ(twice.top, 2 * once.top);
    EXPECT_EQ(twice.right, 2 * once.right + 1);
    EXPECT_EQ(twice.bottom, 2 * once.bottom + 1);
    EXPECT_EQ(twice.mixedBlocks, 0) << "a rectangle's edges lie between units";
}

// The disc's rule in device pixels: a pixel whose centre lies within the ellipse of radii
// r + 0.5 units about the centre of the unit pixel (9, 9).
TEST(DrawingHiDpi, ADiscsEdgeFollowsItsRuleInDevicePixels) {
    const QImage image = Drawn(2, [](BView& view) { view.FillEllipse(BPoint(9, 9), 7, 7); });
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const double dx = (x + 0.5) / 2 - 9.5;
            const double dy = (y + 0.5) / 2 - 9.5;
            const bool inside = dx * dx + dy * dy <= 7.5 * 7.5;
            wrong += inside != (image.pixel(x, y) != qRgb(255, 255, 255));
        }
    }
    EXPECT_EQ(wrong, 0);
    const Ink ink = InkOf(image);
    EXPECT_GT(ink.mixedBlocks, 0) << "the edge is resolved in single device pixels";
    EXPECT_EQ(ink.left, 2 * 2);
    EXPECT_EQ(ink.right, 2 * 16 + 1) << "the disc stays within columns 2 to 16";
}

TEST(DrawingHiDpi, TextIsRenderedAtTheDeviceSizeWithinItsPlace) {
    const auto paint = [](BView& view) {
        view.SetFontSize(20);
        view.MovePenTo(4, 40);
        view.DrawString("Moves: 42");
    };
    const Ink once = InkOf(Drawn(1, paint));
    const Ink twice = InkOf(Drawn(2, paint));
    EXPECT_GT(twice.mixedBlocks, 20) << "glyph edges resolved in single device pixels";
    EXPECT_GE(twice.left, 2 * once.left);
    EXPECT_GE(twice.top, 2 * once.top);
    EXPECT_LE(twice.right, 2 * once.right + 1);
    // Round letters dip below the baseline by a fraction of a unit, which hinting rounds away at
    // one pixel per unit and shows, faintly, in the next device row at two.
    EXPECT_LE(twice.bottom, 2 * once.bottom + 2);
}

}  // namespace

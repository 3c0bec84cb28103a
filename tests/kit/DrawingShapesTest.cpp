// The view's image and its shapes: which pixels FillRect, StrokeRect and FillEllipse cover.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "View.h"
#include "ViewImage.h"

namespace {

// Draws shapes on views that are never put in a window and reads the image back pixel by pixel.
// Canvas prepares a view with a plain background and red as the drawing colour, and counts a pixel
// as painted only if it is exactly that red. Most shape tests state their coverage rule as a
// predicate and hand it to ExpectPainted, while small ellipses are compared as text pictures. The
// other tests check the image's size and first colour, views without an image, and the drawing
// state that calls must leave alone.
constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kGrey{128, 128, 128, 255};
// Has to differ from every background used here, since Painted compares for equality. A blended
// edge pixel would count as unpainted.
constexpr rgb_color kRed{200, 0, 0, 255};

// Labels a case in failure traces. std::to_string writes six decimals, so 2.4 appears as 2.400000.
std::string Describe(BRect r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// A drawing view of width x height pixels, filled with `background`.
struct Canvas {
    BView view;

    Canvas(int width, int height, rgb_color background = kWhite)
        : view(BRect(0, 0, width - 1, height - 1), "canvas", B_FOLLOW_NONE, B_WILL_DRAW) {
        // The background is itself a FillRect, so it must come before the switch to red. Tests can
        // then draw without setting a colour.
        view.SetHighColor(background);
        view.FillRect(view.Bounds());
        view.SetHighColor(kRed);
    }

    int Width() const { return ViewImage(view).width(); }
    int Height() const { return ViewImage(view).height(); }
    bool Painted(int x, int y) const { return PixelAt(view, x, y) == kRed; }

    // The painted pixels as rows of '#' and '.', for the rectangle (left, top, right, bottom).
    std::string Picture(int left, int top, int right, int bottom) const {
        std::string picture;
        for (int y = top; y <= bottom; ++y) {
            // Both ends are included: 0 to 9 gives ten characters, and each row ends in a newline.
            for (int x = left; x <= right; ++x) picture += Painted(x, y) ? '#' : '.';
            picture += '\n';
        }
        return picture;
    }

    // Fails for every pixel whose paint differs from `expected`.
    void ExpectPainted(const std::function<bool(int x, int y)>& expected) const {
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                // ASSERT_EQ leaves the method at the first differing pixel, so a wholly wrong
                // shape reports one place. The calling test continues.
                ASSERT_EQ(Painted(x, y), expected(x, y)) << "pixel (" << x << ", " << y << ")";
            }
        }
    }
};

TEST(DrawingImage, CoversExactlyTheBoundsAndStartsWhite) {
    // The frame starts at row 20 but the bounds start at 0: 440 - 20 = 420 is the last row, which
    // makes 421 rows.
    BView view(BRect(0, 20, 400, 440), "board", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    EXPECT_EQ(view.Bounds(), BRect(0, 0, 400, 420));
    EXPECT_EQ(view.Frame(), BRect(0, 20, 400, 440));
    EXPECT_STREQ(view.Name(), "board");
    EXPECT_EQ(view.Flags(), B_WILL_DRAW);

    const QImage& image = ViewImage(view);
    ASSERT_EQ(image.width(), 401);
    ASSERT_EQ(image.height(), 421);
    EXPECT_FALSE(image.hasAlphaChannel());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(PixelAt(view, x, y), kWhite) << "pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(DrawingImage, OnlyAViewThatDrawsHasOne) {
    // Without B_WILL_DRAW the view has no image, yet it still measures strings and keeps a pen.
    BView bar(BRect(0, 0, 400, 19), "menu bar", B_FOLLOW_LEFT_RIGHT, 0);
    EXPECT_TRUE(ViewImage(bar).isNull());
    // Drawing calls on it do nothing, and the pen still moves.
    bar.FillRect(bar.Bounds());
    bar.StrokeRect(bar.Bounds());
    bar.FillEllipse(BPoint(5, 5), 3, 3);
    bar.MovePenTo(1, 15);
    bar.DrawString("File");
    // DrawString moves the pen right by the string's width and leaves its height as it was.
    EXPECT_EQ(bar.PenLocation(), BPoint(1 + bar.StringWidth("File"), 15));
}

TEST(DrawingShapes, FillRectPaintsItsEdgesInclusive) {
    struct Case {
        BRect rect;
        BRect covered;  // integral
    };
    // Edges round to the nearest pixel: 2.4 goes to 2, 2.6 to 3, 6.5 to 7 and 7.49 to 7. The last
    // case expects the empty range 0 to -1, which no x satisfies, so the whole canvas must stay
    // white.
    const Case cases[] = {
        {{0, 0, 19, 19}, {0, 0, 19, 19}},  // one board cell: 20 x 20 pixels
        {{7, 5, 7, 5}, {7, 5, 7, 5}},      // a single pixel
        {{3, 9, 30, 9}, {3, 9, 30, 9}},    // a single row
        {{21, 1, 38, 28}, {21, 1, 38, 28}},
        {{2.4f, 2.6f, 6.5f, 7.49f}, {2, 3, 7, 7}},  // to the nearest pixel
        {{10, 10, 9, 12}, {0, 0, -1, -1}},          // right of its right edge: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.rect));
        Canvas canvas(40, 30);
        canvas.view.FillRect(c.rect);
        const BRect& k = c.covered;
        canvas.ExpectPainted([&](int x, int y) {
            return k.left <= x && x <= k.right && k.top <= y && y <= k.bottom;
        });
    }
}

TEST(DrawingShapes, StrokeRectPaintsOnlyTheBorder) {
    // The third rectangle is two columns wide and the last a single pixel, so both are all border.
    const BRect cases[] = {{0, 0, 19, 19}, {4, 4, 15, 9}, {6, 3, 7, 20}, {30, 5, 30, 5}};
    for (const BRect& r : cases) {
        SCOPED_TRACE(Describe(r));
        Canvas canvas(40, 30, kGrey);
        canvas.view.StrokeRect(r);
        canvas.ExpectPainted([&](int x, int y) {
            const bool inside = r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
            return inside && (x == r.left || x == r.right || y == r.top || y == r.bottom);
        });
        // The interior keeps the colour it had.
        if (r.Width() >= 2 && r.Height() >= 2) {
            // Width is right minus left, so 2 means three columns, with one between the borders.
            // The rectangle from 6 to 7 has width 1 and nothing inside to look at.
            EXPECT_EQ(PixelAt(canvas.view, r.left + 1, r.top + 1), kGrey);
        }
    }
}

TEST(DrawingShapes, FillEllipseCoversPixelCentresWithinHalfAPixelMore) {
    Canvas disc(10, 10);
    // The limit is 3.5 squared, 12.25. Pixel (1, 3) is 3 and 1 away, 9 + 1 = 10, and is painted;
    // (2, 1) is 2 and 3 away, 4 + 9 = 13, and is not.
    disc.view.FillEllipse(BPoint(4, 4), 3, 3);
    EXPECT_EQ(disc.Picture(0, 0, 9, 9),
              "..........\n"
              "...###....\n"
              "..#####...\n"
              ".#######..\n"
              ".#######..\n"
              ".#######..\n"
              "..#####...\n"
              "...###....\n"
              "..........\n"
              "..........\n");

    Canvas ellipse(11, 7);
    // Here the half pixel is added to each radius, giving 4.5 and 2.5. Pixel (1, 2) gives 16/20.25
    // + 1/6.25, about 0.95, and is inside; (2, 1) gives 9/20.25 + 4/6.25, about 1.08, and is
    // outside.
    ellipse.view.FillEllipse(BPoint(5, 3), 4, 2);
    EXPECT_EQ(ellipse.Picture(0, 0, 10, 6),
              "...........\n"
              "...#####...\n"
              ".#########.\n"
              ".#########.\n"
              ".#########.\n"
              "...#####...\n"
              "...........\n");
}

// The player's discs, radii 3 to 7 about the cell's pixel (9, 9): exactly the pixels whose centre
// lies within the radius and a half, so that the largest reaches its bounds, columns and rows 2
// to 16, and no further.
TEST(DrawingShapes, TheBoardDiscsCoverThePixelCentresWithinTheirRadiusAndAHalf) {
    for (int radius = 3; radius <= 7; ++radius) {
        SCOPED_TRACE(radius);
        Canvas canvas(20, 20);
        canvas.view.FillEllipse(BPoint(9, 9), radius, radius);
        // For radius 7 the limit is 7.5: pixel (3, 5) lies about 7.21 from the centre and is
        // painted, (3, 4) about 7.81 and is not.
        canvas.ExpectPainted(
            [&](int x, int y) { return std::hypot(x - 9, y - 9) <= radius + 0.5; });
    }
}

TEST(DrawingShapes, FillEllipseIsSymmetricAboutItsCentreAndFillsItsBounds) {
    struct Case {
        int xRadius;
        int yRadius;
    };
    // A radius of 0 still paints: {0, 3} must fill the single column x = 10 from row 6 to row 12.
    const Case cases[] = {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {6, 2}, {1, 5}, {0, 3}};
    const int cx = 10, cy = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xRadius) + " x " + std::to_string(c.yRadius));
        // The centre (10, 9) is the middle pixel of 21 x 19, so the mirror images 2 * cx - x and 2
        // * cy - y stay on the canvas.
        Canvas canvas(21, 19);
        canvas.view.FillEllipse(BPoint(cx, cy), c.xRadius, c.yRadius);
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
                const bool inBounds = cx - c.xRadius <= x && x <= cx + c.xRadius &&
                                      cy - c.yRadius <= y && y <= cy + c.yRadius;
                const bool painted = canvas.Painted(x, y);
                ASSERT_TRUE(inBounds || !painted);
                ASSERT_EQ(painted, canvas.Painted(2 * cx - x, y));
                ASSERT_EQ(painted, canvas.Painted(x, 2 * cy - y));
                // Along its axes, the ellipse reaches its bounds.
                if (inBounds && (x == cx || y == cy)) {
                    ASSERT_TRUE(painted);
                }
            }
        }
    }
}

// A shape across the image's edge covers the pixels it would cover if the image reached further.
TEST(DrawingShapes, ShapesAreClippedToTheImage) {
    struct Case {
        const char* name;
        std::function<void(BView&, float dx, float dy)> draw;  // shifted by (dx, dy)
    };
    const Case cases[] = {
        {"FillRect", [](BView& v, float dx,
                        float dy) { v.FillRect(BRect(-5 + dx, -3 + dy, 4 + dx, 33 + dy)); }},
        {"StrokeRect", [](BView& v, float dx,
                          float dy) { v.StrokeRect(BRect(-4 + dx, 6 + dy, 12 + dx, 45 + dy)); }},
        {"StrokeRect", [](BView& v, float dx,
                          float dy) { v.StrokeRect(BRect(30 + dx, -2 + dy, 50 + dx, 11 + dy)); }},
        {"FillEllipse",
         [](BView& v, float dx, float dy) { v.FillEllipse(BPoint(1 + dx, 0 + dy), 6, 4); }},
        {"FillEllipse",
         [](BView& v, float dx, float dy) { v.FillEllipse(BPoint(38 + dx, 27 + dy), 5, 7); }},
    };
    // Must exceed the furthest reach past the 40 x 30 image, which is 16 rows (45 against a last
    // row of 29). Each shape then lies whole on the larger canvas.
    constexpr int kMargin = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas clipped(40, 30);
        c.draw(clipped.view, 0, 0);
        Canvas whole(40 + 2 * kMargin, 30 + 2 * kMargin);
        c.draw(whole.view, kMargin, kMargin);
        // Pixel (x, y) here matches (x + 20, y + 20) there, because the shape was shifted by the
        // same margin.
        clipped.ExpectPainted(
            [&](int x, int y) { return whole.Painted(x + kMargin, y + kMargin); });
    }

    // Far outside, or not a number at all: still well defined.
    Canvas canvas(40, 30);
    // Neither NaN nor 1e30 has a defined conversion to int, so such coordinates need handling
    // before they become pixel numbers. The calls share one canvas, and the first three must leave
    // it untouched.
    canvas.view.FillRect(BRect(0, 0, 5, std::nanf("")));
    canvas.view.FillEllipse(BPoint(1e30f, 5), 3, 3);
    // Only the border is drawn, and it lies far outside; FillRect with the same rectangle covers
    // the whole image.
    canvas.view.StrokeRect(BRect(-1e30f, -1e30f, 1e30f, 1e30f));
    canvas.ExpectPainted([](int, int) { return false; });
    canvas.view.FillRect(BRect(-1e30f, -1e30f, 1e30f, 1e30f));
    canvas.ExpectPainted([](int, int) { return true; });
}

TEST(DrawingState, ColoursFontSizeAndPenPersistBetweenCalls) {
    Canvas canvas(60, 30);
    BView& view = canvas.view;
    const rgb_color high{10, 20, 30, 255}, low{200, 210, 220, 255};
    view.SetHighColor(high);
    view.SetLowColor(low);
    view.SetFontSize(17);
    view.MovePenTo(BPoint(3.5f, 22));

    view.FillRect(BRect(0, 0, 2, 2));
    view.StrokeRect(BRect(40, 0, 50, 10));
    view.FillEllipse(BPoint(30, 5), 2, 2);
    EXPECT_EQ(view.HighColor(), high);
    EXPECT_EQ(view.LowColor(), low);
    EXPECT_EQ(view.FontSize(), 17);
    EXPECT_EQ(view.PenLocation(), BPoint(3.5f, 22));
    // One pixel from each shape: inside the filled square, on the left border of the stroked one,
    // and at the ellipse's centre.
    EXPECT_EQ(PixelAt(view, 1, 1), high);
    EXPECT_EQ(PixelAt(view, 40, 5), high);
    EXPECT_EQ(PixelAt(view, 30, 5), high);

    view.DrawString("Hi");
    EXPECT_EQ(view.HighColor(), high);
    EXPECT_EQ(view.LowColor(), low);
    EXPECT_EQ(view.FontSize(), 17);
    // Only the height is compared, since drawing the string moves the pen along x.
    EXPECT_EQ(view.PenLocation().y, 22);
}

}  // namespace

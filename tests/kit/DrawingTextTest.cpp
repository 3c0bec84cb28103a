// The view's text: its face and size, where a string lands, how it blends, how the pen moves.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <algorithm>
#include <string>

#include "View.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};

// The columns and rows that hold pixels other than `background`; empty when none do.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkOf(const BView& view, rgb_color background) {
    Ink ink;
    const QImage& image = ViewImage(view);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (PixelAt(view, x, y) == background) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                   std::max(ink.bottom, y)};
        }
    }
    return ink;
}

struct Page {
    BView view{BRect(0, 0, 400, 420), "page", B_FOLLOW_NONE, B_WILL_DRAW};

    void Fill(rgb_color background) {
        view.SetHighColor(background);
        view.FillRect(view.Bounds());
    }
    void Write(const char* text, float size, BPoint pen, rgb_color high = {20, 20, 20, 255},
               rgb_color low = kWhite) {
        view.SetFontSize(size);
        view.SetHighColor(high);
        view.SetLowColor(low);
        view.MovePenTo(pen);
        view.DrawString(text);
    }
};

TEST(DrawingText, TheFaceIsLiberationSansAtAPixelSizeOfTheFontSize) {
    Page page;
    for (float size : {12.0f, 20.0f, 72.0f}) {
        SCOPED_TRACE(size);
        page.view.SetFontSize(size);
        const QFontInfo face(ViewFontOf(page.view));
        ASSERT_EQ(face.family().toStdString(), "Liberation Sans")
            << "Qt resolved another face through fontconfig, so every text is wider or narrower "
               "than its place on screen: install the Debian package fonts-liberation2.";
        EXPECT_EQ(face.pixelSize(), size);
        EXPECT_FALSE(face.italic());
        EXPECT_EQ(face.weight(), QFont::Normal);
    }
}

TEST(DrawingText, TheBaselineIsThePensRowAndTheOriginItsColumn) {
    Page page;
    page.Write("H", 20, BPoint(10, 200));
    const Ink ink = InkOf(page.view, kWhite);
    EXPECT_EQ(ink.bottom, 200) << "a capital stands on the baseline row";
    EXPECT_EQ(ink.top, 200 - 13) << "a capital is about 0.69 of the size tall";
    EXPECT_GE(ink.left, 10) << "the side bearing is right of the origin";
    EXPECT_LE(ink.left, 12);
}

TEST(DrawingText, TheStatusFieldEndsBeforeTheNextOne) {
    Page page;
    page.Write("Boxes Needed: 32", 20, BPoint(100, 416));
    EXPECT_LT(100 + page.view.StringWidth("Boxes Needed: 32"), 276);
    const Ink ink = InkOf(page.view, kWhite);
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.right, 100 + page.view.StringWidth("Boxes Needed: 32") - 3) << "cut short";
    EXPECT_LT(ink.right, 276) << "the moves count starts at x 276";
}

// Smoothed edges blend from the low colour toward the high colour whatever lies beneath, so a
// string drawn again over itself leaves every pixel as it was.
TEST(DrawingText, DrawingAStringAgainOverItselfChangesNoPixel) {
    struct Case {
        const char* name;
        rgb_color background, low, high;
        BPoint pen;
    };
    const Case cases[] = {
        {"on its low colour", kWhite, kWhite, {20, 20, 20, 255}, {100, 416}},
        {"on another colour", {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 0, 0, 255}, {100, 416}},
        {"at a fraction of a pixel",
         {0, 0, 255, 255},
         {255, 255, 0, 255},
         {0, 0, 0, 255},
         {117.3f, 416}},
    };
    const char* text = "Boxes Needed: 32";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.Fill(c.background);
        page.Write(text, 20, c.pen, c.high, c.low);
        const QImage once = ViewImage(page.view).copy();
        page.Write(text, 20, c.pen, c.high, c.low);
        EXPECT_TRUE(ViewImage(page.view) == once);

        // Every pixel a glyph touched lies between the low and the high colour (from yellow to
        // black, never blue, over blue), and none below the baseline row: the string has no
        // descender.
        int touched = 0;
        for (int y = 0; y <= 420; ++y) {
            for (int x = 0; x <= 400; ++x) {
                const rgb_color pixel = PixelAt(page.view, x, y);
                if (pixel == c.background) continue;
                ++touched;
                ASSERT_LE(y, c.pen.y) << "pixel (" << x << ", " << y << ")";
                for (auto channel : {&rgb_color::red, &rgb_color::green, &rgb_color::blue}) {
                    ASSERT_GE(pixel.*channel, std::min(c.low.*channel, c.high.*channel))
                        << "pixel (" << x << ", " << y << ")";
                    ASSERT_LE(pixel.*channel, std::max(c.low.*channel, c.high.*channel))
                        << "pixel (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_GT(touched, 200);
    }
}

// The centre of the ink of dark text on white, each pixel weighed by how dark it is.
QPointF InkCentre(const BView& view) {
    double weight = 0, x = 0, y = 0;
    const QImage& image = ViewImage(view);
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const double ink = 255 - PixelAt(view, column, row).red;
            weight += ink;
            x += ink * column;
            y += ink * row;
        }
    }
    return {x / weight, y / weight};
}

// Large glyphs follow the pen to a fraction of a pixel, so one string drawn at two fractions
// must land at each: what was rendered for one pen position never stands in for another.
TEST(DrawingText, OneStringAtTwoPenFractionsLandsAtEach) {
    const BPoint pens[] = {{12.25f, 160.25f}, {12.75f, 160.75f}, {12.25f, 160.25f}};
    QPointF centres[3];
    QImage pictures[3];
    for (int i = 0; i < 3; ++i) {
        Page page;
        page.Write("Kestrolan", 72, pens[i]);
        centres[i] = InkCentre(page.view);
        pictures[i] = ViewImage(page.view).copy();
    }
    EXPECT_NEAR(centres[1].x() - centres[0].x(), 0.5, 0.1);
    EXPECT_NEAR(centres[1].y() - centres[0].y(), 0.5, 0.1);
    EXPECT_TRUE(pictures[2] == pictures[0]) << "drawn again at the first pen";
}

TEST(DrawingText, ThePenMovesOnByTheStringsWidth) {
    struct Case {
        const char* text;
        float size;
        BPoint pen;
    };
    const Case cases[] = {
        {"Level: 01", 20, {10, 416}},
        {"Kestrolan", 72, {12, 160}},
        {"Moves: 0001", 20, {276.5f, 416}},
        {"", 20, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Page page;
        page.Write(c.text, c.size, c.pen);
        const float width = page.view.StringWidth(c.text);
        EXPECT_EQ(page.view.PenLocation(), BPoint(c.pen.x + width, c.pen.y));
        if (*c.text) {
            EXPECT_GT(width, c.size * std::string(c.text).size() / 4);
            EXPECT_LE(InkOf(page.view, kWhite).right, c.pen.x + width + 1);
        } else {
            EXPECT_EQ(width, 0);
        }
    }

    // Drawing two strings one after the other puts the second where the first ended.
    Page joined, apart;
    joined.Write("Level", 20, BPoint(10, 100));
    joined.view.DrawString(": 01");
    apart.Write("Level", 20, BPoint(10, 100));
    apart.Write(": 01", 20, BPoint(10 + apart.view.StringWidth("Level"), 100));
    EXPECT_TRUE(ViewImage(joined.view) == ViewImage(apart.view));
}

}  // namespace

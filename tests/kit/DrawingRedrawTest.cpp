// A string drawn again after a shape has covered part of it is drawn in full again: the kit
// leaves out only strings that nothing has touched since they were drawn.
#include <gtest/gtest.h>

#include <functional>

#include "View.h"
#include "ViewImage.h"

namespace {

struct Cover {
    const char* shape;
    std::function<void(BView&)> draw;
};

void PrintTo(const Cover& cover, std::ostream* out) {
    *out << cover.shape;
}

class RedrawTest : public testing::TestWithParam<Cover> {};

// Each shape touches only the string's first letters, through rounding at its edge.
TEST_P(RedrawTest, AStringACoverTouchedIsDrawnAgainInFull) {
    BView cached(BRect(0, 0, 200, 60), "cached", B_FOLLOW_NONE, B_WILL_DRAW);
    BView direct(BRect(0, 0, 200, 60), "direct", B_FOLLOW_NONE, B_WILL_DRAW);
    ViewAccess::Surface(direct).textPath = TextPath::Direct;
    for (BView* view : {&cached, &direct}) {
        view->SetFontSize(20);
        view->SetHighColor({20, 20, 20, 255});
        view->MovePenTo(10, 40);
        view->DrawString("Moves: 0042");
        view->SetHighColor({200, 40, 40, 255});
        GetParam().draw(*view);
        view->SetHighColor({20, 20, 20, 255});
        view->MovePenTo(10, 40);
        view->DrawString("Moves: 0042");
    }
    EXPECT_TRUE(ViewImage(cached) == ViewImage(direct));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RedrawTest,
    testing::Values(Cover{"FillRect", [](BView& v) { v.FillRect(BRect(2, 20, 11.4f, 50)); }},
                    Cover{"StrokeRect", [](BView& v) { v.StrokeRect(BRect(11.6f, 20, 60, 50)); }},
                    Cover{"FillEllipse",
                          [](BView& v) { v.FillEllipse(BPoint(5.6f, 35), 6.4f, 6.4f); }}),
    [](const testing::TestParamInfo<Cover>& info) { return info.param.shape; });

}  // namespace

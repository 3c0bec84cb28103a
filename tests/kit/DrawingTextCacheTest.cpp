// The view's kept text against Qt's own drawing, string after string on one image: at several
// sizes, pixel ratios and fractions of a pixel, what the cache and the record of intact strings
// leave is what drawing each string straight through Qt leaves.
#include <gtest/gtest.h>

#include <vector>

#include "View.h"
#include "ViewImage.h"

namespace {

constexpr rgb_color kInk{20, 20, 20, 255};
constexpr rgb_color kWhite{255, 255, 255, 255};

struct Step {
    const char* text;
    BPoint pen;
    bool eraseFirst = false;  // the whole view filled with white before the string
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

void Draw(BView& view, float size, const Step& step) {
    if (step.eraseFirst) {
        view.SetHighColor(kWhite);
        view.FillRect(view.Bounds());
    }
    view.SetHighColor(kInk);
    view.SetFontSize(size);
    view.MovePenTo(step.pen);
    view.DrawString(step.text);
}

TEST(DrawingTextCache, EveryStringLeavesWhatQtsOwnDrawingLeaves) {
    const Sequence sequences[] = {
        // What Qt draws for one place within a pixel never stands in for another.
        {"one string at quarters of a pixel, erased between",
         {{"Moves: 0042", {5, 100}, true},
          {"Moves: 0042", {5.25f, 100.25f}, true},
          {"Moves: 0042", {5.5f, 100}, true},
          {"Moves: 0042", {5.75f, 100.75f}, true},
          {"Moves: 0042", {5, 100.5f}, true},
          {"Moves: 0042", {5.5f, 100.5f}, true},
          {"Moves: 0042", {5, 100}, true}}},
        // A string is left out only where it lies to the fraction of a pixel.
        {"one string drawn again a fraction of a pixel away",
         {{"Moves: 0042", {5, 100}},
          {"Moves: 0042", {5.5f, 100.5f}},
          {"Moves: 0042", {5.75f, 100.5f}},
          {"Moves: 0042", {5.75f, 100}}}},
        // A string drawn over another spoils it, even where the two share most of their ink;
        // "11" is a kerned pair, whose place a layout learnt pair by pair can miss.
        {"another string drawn over it, then it again",
         {{"Moves: 0042", {5, 100}},
          {"Moves: 0043", {5, 100}},
          {"Moves: 0042", {5, 100}},
          {"Moves: 0011", {5.5f, 100}},
          {"Moves: 0042", {5, 100}}}},
        // The pen moves past spaces at a string's end too; a kerned pair keeps its kerning; and
        // a line separator, which a layout would start a second line at, is drawn as one line.
        {"spaces at the ends, kerned pairs and a line separator",
         {{"Level:  ", {5, 100}},
          {"  AV To Wa ", {5.5f, 100}, true},
          {"Moves:\u2028 0042", {5, 100.5f}, true}}},
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const float size : {12.0f, 16.0f, 20.0f, 72.0f}) {
            for (const Sequence& sequence : sequences) {
                SCOPED_TRACE(testing::Message()
                             << sequence.name << ", " << size << " px, ratio " << ratio);
                BView cached(BRect(0, 0, 480, 130), "cached", B_FOLLOW_NONE, B_WILL_DRAW);
                BView direct(BRect(0, 0, 480, 130), "direct", B_FOLLOW_NONE, B_WILL_DRAW);
                ViewAccess::Surface(direct).textPath = TextPath::Direct;
                SetViewPixelRatio(cached, ratio);
                SetViewPixelRatio(direct, ratio);
                for (size_t i = 0; i < sequence.steps.size(); i++) {
                    Draw(cached, size, sequence.steps[i]);
                    Draw(direct, size, sequence.steps[i]);
                    ASSERT_TRUE(ViewImage(cached) == ViewImage(direct)) << "after step " << i;
                    ASSERT_EQ(cached.PenLocation(), direct.PenLocation()) << "after step " << i;
                }
            }
        }
    }
}

}  // namespace

// What the view keeps of its text, the strings intact on its image and the colours it blends
// them in, holds for the colours they were drawn in: the same string drawn again in place in
// other colours shows them, as it shows on a view that never drew it in the first.
TEST(DrawingTextCache, AStringDrawnAgainInPlaceInOtherColoursShowsThem) {
    const struct {
        const char* name;
        rgb_color high, low;
    } changes[] = {
        {"a new low colour", kInk, {255, 255, 0, 255}},
        {"a new high colour", {200, 0, 0, 255}, kWhite},
    };
    const auto write = [](BView& view, rgb_color high, rgb_color low) {
        view.SetHighColor(high);
        view.SetLowColor(low);
        view.SetFontSize(20);
        view.MovePenTo(5, 100);
        view.DrawString("Moves: 0042");
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        BView again(BRect(0, 0, 480, 130), "again", B_FOLLOW_NONE, B_WILL_DRAW);
        BView fresh(BRect(0, 0, 480, 130), "fresh", B_FOLLOW_NONE, B_WILL_DRAW);
        write(again, kInk, kWhite);
        write(again, change.high, change.low);
        write(fresh, change.high, change.low);
        EXPECT_TRUE(ViewImage(again) == ViewImage(fresh));
    }
}

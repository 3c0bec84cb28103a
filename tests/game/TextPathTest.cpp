// The kit's text caches against Qt's own drawing: every string the game shows, at the places it
// shows them, comes out pixel for pixel the same both ways, and as wide.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "GameBoard.h"
#include "ViewImage.h"

namespace {

// Two views in one program folder, played alike; the second draws each string straight
// through Qt, the first through the caches.
class TextPathTest : public testing::Test {
protected:
    TextPathTest() { ViewAccess::Surface(direct).textPath = TextPath::Direct; }

    template <typename Change>
    void Both(Change change) {
        change(cached);
        change(direct);
    }

    // The number of pixels in which the two views differ.
    int DifferentPixels() const {
        const QImage& a = ViewImage(cached);
        const QImage& b = ViewImage(direct);
        if (a == b) return 0;
        int different = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) different += a.pixel(x, y) != b.pixel(x, y);
        }
        return different;
    }

    ProgramFolder folder;
    VornView cached{BRect(0, 20, 400, 440)};
    VornView direct{BRect(0, 20, 400, 440)};
};

// Each field takes its turn changing, so that each is erased and drawn alone as in play, and
// the others drawn again over themselves; the counts cover every width of every field.
TEST_F(TextPathTest, TheStatusLineAtEveryCountIsQtsOwn) {
    std::vector<uint32> moves;
    for (uint32 count = 0; count <= 1100; count++) moves.push_back(count);
    for (uint32 count : {9999u, 10000u, 65535u, 99999u, 123456u, 4294967295u}) {
        moves.push_back(count);
    }
    Both([](VornView& view) { view.level = 1; });
    for (const uint32 count : moves) {
        Both([count](VornView& view) {
            view.moves = count;
            view.DrawStats();
        });
        ASSERT_EQ(DifferentPixels(), 0) << "moves " << count;
        // The pen has moved on past the moves count by its width.
        ASSERT_EQ(cached.PenLocation().x, direct.PenLocation().x) << "moves " << count;
    }
    for (int boxes = 0; boxes <= 255; boxes++) {
        Both([boxes](VornView& view) {
            view.boxesNeeded = static_cast<uint8>(boxes);
            view.DrawStats();
        });
        ASSERT_EQ(DifferentPixels(), 0) << "boxes needed " << boxes;
    }
    for (int level = 1; level <= 255; level++) {
        Both([level](VornView& view) {
            view.level = static_cast<uint8>(level);
            view.DrawStats();
        });
        ASSERT_EQ(DifferentPixels(), 0) << "level " << level;
    }
}

// The title and the levels-completed lines, centred on their widths: none completed, all, and
// the numbers any progress file can hold, which are its entries' low bytes.
TEST_F(TextPathTest, TheTitleScreenWithAnyProgressIsQtsOwn) {
    std::vector<std::vector<int>> progress = {std::vector<int>(kLevelCount, 0), {}, {}};
    for (int level = 1; level <= kLevelCount; level++) {
        progress[1].push_back(level);
        progress[2].push_back(level % 2 ? level : 0);
    }
    std::mt19937 numbers(12);
    for (int i = 0; i < 40; i++) {
        std::vector<int> entries;
        for (int level = 0; level < kLevelCount; level++) entries.push_back(numbers() % 256);
        progress.push_back(entries);
    }
    for (const std::vector<int>& entries : progress) {
        Both([&entries](VornView& view) {
            for (int level = 0; level < kLevelCount; level++) {
                view.levelsCompleted[level] = static_cast<uint8>(entries[level]);
            }
            view.Draw(view.Bounds());
        });
        ASSERT_EQ(DifferentPixels(), 0) << "first entries " << entries[0] << " " << entries[1];
    }
}

}  // namespace

// Fuzzes play: any bytes, as letters of play, drive the real game through its window.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Alert.h"
#include "Application.h"
#include "FuzzApplication.h"
#include "Invariants.h"
#include "KitTesting.h"
#include "VornView.h"
#include "VornWindow.h"

namespace {

// Reading the picture back costs more than the rules; a prime keeps it off any rhythm of play.
constexpr size_t kPictureEvery = 13;

VornWindow* window;  // the kit's once created
int congratulations;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartHeadlessGame();
    be_app->SetAlertResponder([](const BAlert& alert) {
        if (std::strcmp(alert.Title(), "Congratulations") != 0) {
            FuzzFailure(std::string("an alert titled \"") + alert.Title() + "\"");
        }
        congratulations++;
        return 0;
    });
    window = new VornWindow();
    ProcessKitEvents();
    return 0;
}

// The input, read as a stream of letters of play (Invariants.h), plays from a new game. After
// every step the rules of play hold, now and then the picture shows the board, and the
// congratulations come exactly when the last level is completed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VornView& view = *window->gameView;
    // Each input plays a game of its own: only the progress, never read again, is left over.
    std::fill(std::begin(view.levelsCompleted), std::end(view.levelsCompleted), 0);
    PlayLetter(*window, 'N');

    for (size_t i = 0; i < size; i++) {
        const char letter = static_cast<char>(data[i]);
        const bool onTheLastLevel = view.inGame && view.level == kLevelCount;
        const int congratulationsBefore = congratulations;
        PlayLetter(*window, letter);

        const auto fail = [&](const std::string& what) {
            FuzzFailure(what + ", at letter " + std::to_string(i) + " ('" + letter + "', " +
                        std::to_string(data[i]) + ") on level " + std::to_string(view.level));
        };
        if (const std::string broken = BrokenInvariant(view); !broken.empty()) fail(broken);
        // Only completing the last level ends a game.
        const bool ended = onTheLastLevel && !view.inGame;
        if ((congratulations != congratulationsBefore) != ended) {
            fail(ended ? "the game ended without the congratulations"
                       : "congratulations while the game goes on");
        }
        if (ended &&
            (view.level != kLevelCount || view.levelsCompleted[kLevelCount - 1] != kLevelCount)) {
            fail("the game ended but the last level is not recorded as completed");
        }
        if (view.inGame && (i % kPictureEvery == 0 || i + 1 == size)) {
            if (const std::string mismatch = PictureMismatch(view); !mismatch.empty()) {
                fail(mismatch);
            }
        }
    }
    return 0;
}

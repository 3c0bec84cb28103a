// The real program's progress file where the fault shows only outside the test process: a FIFO
// in the record's place at start-up, and a limit on file sizes with SIGXFSZ at its default.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "GameBoard.h"
#include "RealWindow.h"
#include "ViewImage.h"

namespace {

namespace fs = std::filesystem;

// The xdotool names of the arrow keys that play `moves` (u, d, l, r).
std::vector<std::string> KeysOf(const std::string& moves) {
    std::vector<std::string> keys;
    for (const char move : moves) {
        keys.push_back(move == 'u' ? "Up" : move == 'd' ? "Down" : move == 'l' ? "Left" : "Right");
    }
    return keys;
}

class RealProgressTest : public testing::Test {
protected:
    void SetUp() override { expected.Draw(expected.Bounds()); }
    QImage Expected() const { return ViewImage(expected).copy(); }

    // For the headless view that the screen is compared with, which keeps its own record.
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView expected{BRect(0, 20, 400, 440)};
};

// Opened the usual way, a FIFO waits for a writer before the window ever shows.
TEST_F(RealProgressTest, AFifoInTheRecordsPlaceStillLetsTheGameStart) {
    RealGame game(Expected(), {[](const fs::path& program) {
                      ASSERT_EQ(mkfifo((program / "Level.data").c_str(), 0644), 0);
                  }});
    const fs::path record = game.ProgramFolder() / "Level.data";
    const std::string said = game.Output();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(record.string()), std::string::npos) << said;
    EXPECT_TRUE(fs::is_fifo(record));
}

// SIGXFSZ would end the game on its save, silently, leaving an empty temporary file behind.
TEST_F(RealProgressTest, UnderAFileSizeLimitCompletingALevelKeepsTheGameAndTheRecord) {
    constexpr rlim_t kLimit = 40;
    std::string oldRecord;  // nothing completed: the title screen is the one without a record
    for (int i = 0; i < kLevelCount; i++) oldRecord += "0 ";
    RealGame game(Expected(), {[&](const fs::path& program) {
                                   std::ofstream(program / "Level.data") << oldRecord;
                               },
                               kLimit});
    const std::string solution = ShippedSolutions().at(0);
    game.Type({"ctrl+n"});
    game.Type(KeysOf(solution + "d"));
    expected.StartGame();
    for (const char move : solution + "d") expected.DoMove(move);
    ASSERT_EQ(int{expected.level}, 2) << "the shipped solution solves level 1";

    EXPECT_EQ(game.WaitForView(Expected()), "") << "level 2, and a move in it";
    EXPECT_FALSE(game.WaitForExit(0ms).has_value()) << "the game still runs";
    const fs::path record = game.ProgramFolder() / "Level.data";
    EXPECT_EQ(ReadWholeFile(record), oldRecord);
    EXPECT_FALSE(fs::exists(game.ProgramFolder() / "Level.data.new"));
    // Its stderr is a file under the same limit: the sentence may be cut short, never more.
    const std::string said = game.Output();
    const std::string sentence = "Kestrolan: could not write the progress file " + record.string() +
                                 ": " + std::strerror(EFBIG) + ".\n";
    EXPECT_LE(said.size(), kLimit);
    EXPECT_EQ(said, sentence.substr(0, said.size()));
}

}  // namespace

// The progress file: its exact form, the reader's tolerance, and saving that never loses a record.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "GameBoard.h"

namespace {

std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += "0 ";
    return text;
}

TEST_F(GameTest, TheRecordIsWrittenAsNumbersEachFollowedByASpace) {
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    view.levelsCompleted[9] = 10;
    view.SaveBuffer();
    const std::string written = folder.Read("Level.data");
    EXPECT_EQ(written, "1 2 " + Zeros(7) + "10 " + Zeros(34));
    EXPECT_EQ(written.size(), 89u);
}

TEST_F(GameTest, EveryByteValueSurvivesAWriteAndARead) {
    for (int first = 0; first < 256; first += kLevelCount) {
        for (int i = 0; i < kLevelCount; i++) {
            view.levelsCompleted[i] = static_cast<uint8>((first + i) % 256);
        }
        view.SaveBuffer();
        VornView reader(BRect(0, 20, 400, 440));
        SCOPED_TRACE(first);
        EXPECT_EQ(
            std::vector<uint8>(std::begin(reader.levelsCompleted),
                               std::end(reader.levelsCompleted)),
            std::vector<uint8>(std::begin(view.levelsCompleted), std::end(view.levelsCompleted)));
    }
}

struct ReadCase {
    const char* name;
    std::string content;
    std::vector<int> expectedStart;  // entries 0.., the rest 0
};

void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgressReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProgressReadTest, ReadsWhatTheWriterWritesAndMore) {
    const ReadCase& row = GetParam();
    ProgramFolder folder;
    folder.Write("Level.data", row.content);
    VornView view(BRect(0, 20, 400, 440));
    for (int i = 0; i < kLevelCount; i++) {
        const int expected =
            i < static_cast<int>(row.expectedStart.size()) ? row.expectedStart[i] : 0;
        EXPECT_EQ(view.levelsCompleted[i], expected) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ProgressReadTest,
    testing::Values(ReadCase{"Written", "1 2 0 4 " + Zeros(40), {1, 2, 0, 4}},
                    ReadCase{"NewlinesAndTabs", "1\n2\t\t0\r\n 4\n" + Zeros(40), {1, 2, 0, 4}},
                    ReadCase{"LeadingZeros", "007 010 " + Zeros(42), {7, 10}},
                    ReadCase{"LowByteOfLargeAndNegative", "300 -1 256 " + Zeros(41), {44, 255, 0}},
                    ReadCase{"TextAfterTheLast", "5 " + Zeros(43) + "99 junk", {5}},
                    ReadCase{"ShortFile", "1 2 3", {1, 2, 3}}, ReadCase{"Empty", "", {}},
                    ReadCase{"NotANumber", "1 2 x 4 " + Zeros(40), {1, 2}},
                    ReadCase{"TooLargeForAnInt", "1 99999999999 3 " + Zeros(41), {1}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ProgressFolderTest, TheProgramsFolderBecomesTheWorkingDirectory) {
    ProgramFolder folder;
    folder.Write("Level.data", "9 " + Zeros(43));
    std::filesystem::current_path("/");
    VornView view(BRect(0, 20, 400, 440));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.Path()));
    EXPECT_EQ(view.levelsCompleted[0], 9);
}

TEST(ProgressFolderTest, AMissingFileReadsAsNothingCompletedAndIsNotCreated) {
    ProgramFolder folder;
    VornView view(BRect(0, 20, 400, 440));
    for (uint8 entry : view.levelsCompleted) EXPECT_EQ(entry, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("Level.data")));
}

TEST_F(GameTest, SavingReplacesALongerOldFileFromItsFirstByte) {
    folder.Write("Level.data", "255 255 255 " + Zeros(41) + "and some more text\n");
    VornView reread(BRect(0, 20, 400, 440));
    reread.levelsCompleted[0] = 1;
    reread.SaveBuffer();
    EXPECT_EQ(folder.Read("Level.data"), "1 255 255 " + Zeros(41));
}

TEST_F(GameTest, SavingCreatesTheFileForTheUsersGroupAndLeavesNothingBehind) {
    const mode_t previous = umask(0022);
    view.SaveBuffer();
    umask(previous);
    struct stat info {};
    ASSERT_EQ(stat(folder.File("Level.data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside the record";
}

TEST_F(GameTest, AFullDiskKeepsTheOldRecordAndSaysSo) {
    folder.Write("Level.data", "1 " + Zeros(43));
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    // A limit on the size of written files fails the write as a full disk would.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    tiny.rlim_cur = 10;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string said = StderrOf([&] { view.SaveBuffer(); });
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(folder.Read("Level.data"), "1 " + Zeros(43));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(folder.File("Level.data").string()), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(folder.File("Level.data.new")));
}

TEST_F(GameTest, ARecordUnreadableAtStartIsNotReplacedLaterEither) {
    // What such a record held never reached the game: replacing it would lose that.
    std::filesystem::create_directory(folder.File("Level.data"));
    const std::string said = StderrOf([&] {
        VornView reader(BRect(0, 20, 400, 440));
        std::filesystem::remove(folder.File("Level.data"));
        folder.Write("Level.data", "5 " + Zeros(43));
        reader.levelsCompleted[0] = 1;
        reader.SaveBuffer();
    });
    EXPECT_EQ(folder.Read("Level.data"), "5 " + Zeros(43));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2)
        << "one on reading, one on saving" << said;
}

}  // namespace

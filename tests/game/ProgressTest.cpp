// The progress file: its exact form, the reader's tolerance, where it is kept, and saving that
// never loses a record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "File.h"
#include "GameBoard.h"
#include "PermissionBits.h"
#include "TracedChild.h"

namespace {

namespace fs = std::filesystem;

// Checks how the 44 completion entries travel between levelsCompleted and the Level.data file.
// Constructing a VornView reads the record and SaveBuffer, also reached by completing a level,
// writes it, so tests that need particular file contents or permissions set them up before
// building the view. Failures are provoked with a file size limit, permission bits, a directory in
// the file's place and symbolic links. The tests then check that the old record survives and count
// the lines on stderr, one for each failure reported.
std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += "0 ";
    return text;
}

TEST_F(GameTest, TheProgressFileIsWrittenAsNumbersEachFollowedByASpace) {
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    view.levelsCompleted[9] = 10;
    view.SaveBuffer();
    const std::string written = folder.Read("Level.data");
    EXPECT_EQ(written, "1 2 " + Zeros(7) + "10 " + Zeros(34));
    EXPECT_EQ(written.size(), 89u);
}

TEST_F(GameTest, EveryByteValueSurvivesAWriteAndARead) {
    // Six rounds start at 0, 44, 88, 132, 176 and 220; the last one runs past 255 and wraps to 0
    // through 7, so each byte value is written at least once.
    for (int first = 0; first < 256; first += kLevelCount) {
        for (int i = 0; i < kLevelCount; i++) {
            view.levelsCompleted[i] = static_cast<uint8>((first + i) % 256);
        }
        view.SaveBuffer();
        // A second view reads the file in its constructor, so the comparison covers what reached
        // the disk and not what is still in memory.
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
    // What the sentence at start-up says could not be read; empty when every field was read.
    std::string damage = "";
};

void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

// Not based on GameTest, whose view already exists when a test body starts: here the file has to
// be written before the view reads it.
class ProgressReadTest : public testing::TestWithParam<ReadCase> {};

// Then level 7 is completed: the record is written again with what could be read and level 7.
// One with a field that could not be read is kept first, as it is, since that field may hold
// levels too: beside the new one, and the player is told where.
TEST_P(ProgressReadTest, ReadsWhatTheWriterWritesAndMoreAndLosesNothingItCannotRead) {
    const ReadCase& row = GetParam();
    ProgramFolder folder;
    folder.Write("Level.data", row.content);
    const std::string said = StderrOf([&] {
        VornView view(BRect(0, 20, 400, 440));
        for (int i = 0; i < kLevelCount; i++) {
            const int expected =
                i < static_cast<int>(row.expectedStart.size()) ? row.expectedStart[i] : 0;
            EXPECT_EQ(view.levelsCompleted[i], expected) << "entry " << i;
        }
        PlaceOnePushLevel(view, 7);
        view.DoMove('r');
        EXPECT_EQ(view.level, 8) << "the game plays on";
    });

    std::vector<int> saved = row.expectedStart;
    saved.resize(kLevelCount);
    saved[6] = 7;
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(saved));
    if (row.damage.empty()) {
        EXPECT_EQ(said, "");
        EXPECT_FALSE(fs::exists(folder.File("Level.data.damaged")));
    } else {
        EXPECT_EQ(folder.Read("Level.data.damaged"), row.content) << "kept as it was";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2)
            << "one on reading, one on keeping it aside: " << said;
        EXPECT_NE(said.find(folder.File("Level.data").string() + ": " + row.damage + ". "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("(" + row.damage + "), so it is kept as it was in " +
                            folder.File("Level.data.damaged").string()),
                  std::string::npos)
            << said;
    }
}

std::string CommaSeparated(int count) {
    std::string text = "1";
    for (int level = 2; level <= count; level++) text += "," + std::to_string(level);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ProgressReadTest,
    testing::Values(
        ReadCase{"Written", "1 2 0 4 " + Zeros(40), {1, 2, 0, 4}},
        ReadCase{"NewlinesAndTabs", "1\n2\t\t0\r\n 4\n" + Zeros(40), {1, 2, 0, 4}},
        ReadCase{"LeadingZerosAndSigns", "007 010 +3 " + Zeros(41), {7, 10, 3}},
        // Numbers of any length keep their low byte: 99999999999 is 0x174876E7FF.
        ReadCase{"LowByteOfLargeAndNegative",
                 "300 -1 256 99999999999 -257 " + Zeros(39),
                 {44, 255, 0, 255, 255}},
        ReadCase{"TextAfterTheLast", "5 " + Zeros(43) + "99 junk", {5}},
        ReadCase{"ShortFile", "1 2 3", {1, 2, 3}}, ReadCase{"Empty", "", {}},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "1 2 3 4 5 6 ",
                 {1, 2, 3, 4, 5, 6}},
        // Whatever follows the 44th field is never read, however long.
        ReadCase{"LongTextAfterTheLast", "5 " + Zeros(43) + std::string(100 * 1024, 'x'), {5}},
        ReadCase{"NotANumber",
                 "1 2 x 4 - 6 ",
                 {1, 2, 0, 4, 0, 6},
                 "its entries for levels 3 and 5 are not numbers"},
        ReadCase{
            "NumberAndText", "1 2\n3x 4 ", {1, 2, 0, 4}, "its entry for level 3 is not a number"},
        ReadCase{"ByteOrderMarkLater",
                 "1 \xEF\xBB\xBF"
                 "2 3 ",
                 {1, 0, 3},
                 "its entry for level 2 is not a number"},
        ReadCase{"NoWhiteSpace",
                 CommaSeparated(kLevelCount),
                 {},
                 "its entry for level 1 is not a number"},
        // Only the first 64 KiB are read: the field that they cut is not a number
        // read in part, and what follows is kept, in the record kept aside.
        ReadCase{"LargerThanAProgressFileEverIs",
                 "3 3 3 " + std::string(1 << 20, '1') + " 5 ",
                 {3, 3, 3},
                 "it is larger than 64 KiB, more than a progress file ever holds, so that "
                 "its entries from level 4 on were not read"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Another copy, or the player, may damage the record while this game runs, or mend it.
TEST(ProgressDamageTest, AProgressFileChangedWhileTheGameRunsCountsAtTheNextSave) {
    const struct {
        const char* name;
        // What stands at the record's place when the game starts (a folder when empty), and what
        // the player puts there before completing level 7.
        std::string atStart, meanwhile;
        std::vector<int> saved;
        std::string keptAside;  // what the save keeps aside, if anything
        int sentences;
    } cases[] = {
        {"damaged", RecordOf({1}), "1 2 x 4 ", {1, 2, 0, 4, 0, 0, 7}, "1 2 x 4 ", 1},
        {"mended", "", RecordOf({1, 0, 3}), {1, 0, 3, 0, 0, 0, 7}, "", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        if (row.atStart.empty()) {
            fs::create_directory(folder.File("Level.data"));
        } else {
            folder.Write("Level.data", row.atStart);
        }
        const std::string said = StderrOf([&] {
            VornView view(BRect(0, 20, 400, 440));
            fs::remove(folder.File("Level.data"));
            folder.Write("Level.data", row.meanwhile);
            PlaceOnePushLevel(view, 7);
            view.DoMove('r');
        });
        EXPECT_EQ(folder.Read("Level.data"), RecordOf(row.saved));
        EXPECT_EQ(folder.Read("Level.data.damaged"), row.keptAside);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.sentences) << said;
    }
}

TEST(ProgressFolderTest, TheProgramsFolderBecomesTheWorkingDirectory) {
    ProgramFolder folder;
    folder.Write("Level.data", "9 " + Zeros(43));
    // Moves away first, so the view can find the file only by changing to the program's folder
    // itself.
    fs::current_path("/");
    VornView view(BRect(0, 20, 400, 440));
    // The system reports the working directory with symbolic links resolved, so the expected path
    // has to be resolved as well.
    EXPECT_EQ(fs::current_path(), fs::canonical(folder.Path()));
    EXPECT_EQ(view.levelsCompleted[0], 9);
}

TEST(ProgressFolderTest, AMissingFileReadsAsNothingCompletedAndIsNotCreated) {
    ProgramFolder folder;
    VornView view(BRect(0, 20, 400, 440));
    for (uint8 entry : view.levelsCompleted) EXPECT_EQ(entry, 0);
    EXPECT_FALSE(fs::exists(folder.File("Level.data")));
}

TEST_F(GameTest, SavingReplacesALongerOldFileFromItsFirstByte) {
    folder.Write("Level.data", "255 255 255 " + Zeros(41) + "and some more text\n");
    // The fixture's view was built before this file was written; a new one has read the three 255
    // entries.
    VornView reread(BRect(0, 20, 400, 440));
    reread.levelsCompleted[0] = 1;
    reread.SaveBuffer();
    // Entry 0 is the new value, the other two come back as they were read, and nothing of the
    // longer old text remains after the 44th entry.
    EXPECT_EQ(folder.Read("Level.data"), "1 255 255 " + Zeros(41));
}

TEST_F(GameTest, SavingCreatesTheFileForTheUsersGroupAndLeavesNothingBehind) {
    const struct {
        // A new file gets 0666 without the mask's bits: 0022 leaves 0644, and 0002 leaves 0664.
        mode_t umask;
        unsigned mode;
    } cases[] = {{0022, 0644}, {0002, 0664}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << row.umask);
        // Removed in each round, because saving over an existing record would keep that record's
        // mode and not apply the mask.
        fs::remove(folder.File("Level.data"));
        const mode_t previous = umask(row.umask);
        view.SaveBuffer();
        // The mask belongs to the whole process, so it is put back before any check can leave the
        // test.
        umask(previous);
        struct stat info {};
        ASSERT_EQ(stat(folder.File("Level.data").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, row.mode);
        // Counts the folder's entries; the single one is the record.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
            << "no temporary file is left beside the record";
    }
}

TEST_F(GameTest, SavingKeepsThePermissionBitsOfTheProgressFileItReplaces) {
    // Neither is what a new record gets under the usual file-creation masks (022, 002), and
    // no mask gives 0740.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read}) {
        folder.Write("Level.data", Zeros(44));
        fs::permissions(folder.File("Level.data"), mode);
        view.levelsCompleted[0] = 1;
        view.SaveBuffer();
        EXPECT_EQ(folder.Read("Level.data"), "1 " + Zeros(43));
        EXPECT_EQ(fs::status(folder.File("Level.data")).permissions(), mode);
    }
}

TEST_F(GameTest, AFullDiskKeepsTheOldProgressFileAndSaysSo) {
    folder.Write("Level.data", "1 " + Zeros(43));
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    // A limit on the size of written files fails the write as a full disk would.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    tiny.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string said = StderrOf([&] { view.SaveBuffer(); });
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_EQ(folder.Read("Level.data"), "1 " + Zeros(43));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(folder.File("Level.data").string()), std::string::npos) << said;
    EXPECT_EQ(NewCopiesLeft(folder.Path()), "");
}

// The record is named by its full path, so that a save finds its folder again after the folder
// has been removed and made again.
TEST_F(GameTest, ASaveFindsTheProgramsFolderAgainAfterItIsMadeAgain) {
    folder.Write("Level.data", RecordOf({1}));
    VornView reader(BRect(0, 20, 400, 440));
    fs::remove_all(folder.Path());
    fs::create_directory(folder.Path());
    folder.Write("Level.data", RecordOf({0, 0, 3}));
    PlaceOnePushLevel(reader, 2);
    EXPECT_EQ(StderrOf([&] { reader.DoMove('r'); }), "");
    EXPECT_EQ(folder.Read("Level.data"), RecordOf({1, 2, 3}));
}

// Where the record is kept: beside the program while the player may read and write there, else in
// the user's data folder, starting from the record beside the program until that one exists.
struct PlaceCase {
    const char* name;
    fs::perms programFolder;
    // Sets up the user's data folder, and says where the record belongs in it.
    std::function<fs::path(const ProgramFolder&)> dataRecord;
    std::string recordInData;  // the data folder's record before the game starts, if any
    std::vector<int> startEntries;
    // Where completing level 2 leaves the record (empty: nowhere), and what it then holds.
    std::function<fs::path(const ProgramFolder&)> savedTo;
    std::vector<int> savedEntries;
    int sentences;
    // Spoils the record of level 1 beside the program before the game starts; the sentences
    // then name that record.
    std::function<void(const fs::path& beside)> spoilBeside = nullptr;
};

void PrintTo(const PlaceCase& row, std::ostream* out) {
    *out << row.name;
}

// Starts a game as a user whom permission bits bind, lets `atStart` look at it, and completes
// level 2: what the game said on stderr, or nothing when permission bits cannot be made to bind.
std::optional<std::string> PlayLevelTwoAsAUser(
    const std::function<void(const VornView&)>& atStart = nullptr) {
    PermissionBitsBind bits;
    // The superuser is not held back by permission bits, so without this check the read-only rows
    // would prove nothing.
    if (!bits.Binding()) return std::nullopt;
    return StderrOf([&] {
        VornView view(BRect(0, 20, 400, 440));
        if (atStart) atStart(view);
        PlaceOnePushLevel(view, 2);
        view.DoMove('r');
        EXPECT_EQ(view.level, 3) << "the game plays on";
    });
}

constexpr fs::perms kAll = fs::perms::owner_all;
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec;
constexpr fs::perms kWriteOnly = fs::perms::owner_write | fs::perms::owner_exec;

fs::path TheDataRecord(const ProgramFolder& folder) {
    return folder.DataRecord();
}
fs::path BesideTheProgram(const ProgramFolder& folder) {
    return folder.File("Level.data");
}

// Has no view of its own, because each row must arrange folders and permissions before the
// constructor looks for the record.
class ProgressPlaceTest : public testing::TestWithParam<PlaceCase> {
protected:
    ProgramFolder folder;
    AlertRecorder alerts;
};

TEST_P(ProgressPlaceTest, TheProgressFileIsKeptWhereThePlayerCanWriteIt) {
    const PlaceCase& row = GetParam();
    folder.Write("Level.data", RecordOf({1}));
    if (row.spoilBeside) row.spoilBeside(BesideTheProgram(folder));
    const std::string besideRecord = folder.Read("Level.data");
    const fs::path dataRecord = row.dataRecord(folder);
    if (!row.recordInData.empty()) {
        fs::create_directories(dataRecord.parent_path());
        std::ofstream(dataRecord) << row.recordInData;
    }
    fs::permissions(folder.Path(), row.programFolder);
    const std::optional<std::string> played = PlayLevelTwoAsAUser([&](const VornView& view) {
        EXPECT_EQ(RecordOf(std::vector<int>(std::begin(view.levelsCompleted),
                                            std::end(view.levelsCompleted))),
                  RecordOf(row.startEntries));
    });
    fs::permissions(folder.Path(), fs::perms::owner_all);
    if (!played) GTEST_SKIP() << "permission bits cannot be made to bind here";
    const std::string& said = *played;

    const fs::path savedTo = row.savedTo ? row.savedTo(folder) : fs::path();
    if (!savedTo.empty()) {
        EXPECT_EQ(ReadWholeFile(savedTo), RecordOf(row.savedEntries));
    }
    if (savedTo != BesideTheProgram(folder)) {
        EXPECT_EQ(folder.Read("Level.data"), besideRecord) << "the record beside is only read";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
                  1);
    }
    if (savedTo == dataRecord && row.recordInData.empty()) {
        // Made by the save: the record's own folder, and any missing above it, for the user alone.
        for (fs::path made = savedTo.parent_path(); made != folder.DataHome();
             made = made.parent_path()) {
            EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all)
                << made;
        }
    }
    if (savedTo.empty() || savedTo == BesideTheProgram(folder)) {
        EXPECT_FALSE(fs::exists(dataRecord)) << "nothing in the data folder";
        EXPECT_FALSE(fs::exists(dataRecord.parent_path()));
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.sentences) << said;
    if (row.sentences > 0) {
        const fs::path named = row.spoilBeside ? BesideTheProgram(folder) : dataRecord;
        EXPECT_NE(said.find(named.string()), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ProgressPlaceTest,
    testing::Values(
        PlaceCase{
            "WritableProgramFolder", kAll, TheDataRecord, "", {1}, BesideTheProgram, {1, 2}, 0},
        PlaceCase{
            "ReadOnlyProgramFolder", kReadOnly, TheDataRecord, "", {1}, TheDataRecord, {1, 2}, 0},
        // Taking turns with other copies needs a folder the game may read.
        PlaceCase{
            "WriteOnlyProgramFolder", kWriteOnly, TheDataRecord, "", {1}, TheDataRecord, {1, 2}, 0},
        PlaceCase{"ReadOnlyProgramFolderAndAProgressFileInTheDataFolder",
                  kReadOnly,
                  TheDataRecord,
                  RecordOf({0, 0, 3}),
                  {0, 0, 3},
                  TheDataRecord,
                  {0, 2, 3},
                  0},
        PlaceCase{"MissingDataFolder",
                  kReadOnly,
                  [](const ProgramFolder& folder) {
                      const fs::path home = folder.DataHome() / "not" / "yet";
                      setenv("XDG_DATA_HOME", home.c_str(), 1);
                      return home / "kestrolan" / "Level.data";
                  },
                  "",
                  {1},
                  [](const ProgramFolder& folder) {
                      return folder.DataHome() / "not" / "yet" / "kestrolan" / "Level.data";
                  },
                  {1, 2},
                  0},
        PlaceCase{"UnwritableDataFolder",
                  kReadOnly,
                  [](const ProgramFolder& folder) {
                      fs::permissions(folder.DataHome(),
                                      fs::perms::owner_read | fs::perms::owner_exec);
                      return folder.DataRecord();
                  },
                  "",
                  {1},
                  nullptr,
                  {},
                  2},
        // Such a record is only ever read: it stands in the way of no save.
        PlaceCase{"UnreadableProgressFileBesideAReadOnlyProgram",
                  kReadOnly,
                  TheDataRecord,
                  "",
                  {},
                  TheDataRecord,
                  {0, 2},
                  1,
                  [](const fs::path& beside) { fs::permissions(beside, fs::perms::none); }},
        PlaceCase{"DamagedProgressFileBesideAReadOnlyProgram",
                  kReadOnly,
                  TheDataRecord,
                  "",
                  {1, 0, 3},
                  TheDataRecord,
                  {1, 2, 3},
                  1,
                  [](const fs::path& beside) { std::ofstream(beside) << "1 x 3 "; }}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Two copies of the game at once: each save keeps what the other one recorded.
TEST(ProgressMergeTest, TwoGamesAtOnceKeepEachOthersLevels) {
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView first(BRect(0, 20, 400, 440));
    VornView second(BRect(0, 20, 400, 440));
    // The first entry and the last are each merged from the file once: a merge that stops short
    // at either end loses a level.
    const std::pair<VornView*, int> completions[] = {
        {&first, 1}, {&second, kLevelCount}, {&first, 3}};
    for (const auto& [view, level] : completions) {
        PlaceOnePushLevel(*view, level);
        view->DoMove('r');
    }
    std::vector<int> expected(kLevelCount, 0);
    expected.front() = 1;
    expected[2] = 3;
    expected.back() = kLevelCount;
    EXPECT_EQ(folder.Read("Level.data"), RecordOf(expected));
    EXPECT_EQ(second.levelsCompleted[0], 1) << "the title screen shows what the file records";
}

// A copy of the game on another path to the same folder takes no turns with this one (a folder
// seen through NFS from two machines, or through a FUSE mount, locks on each side alone): its
// save may replace the record while this one saves. Either way each copy's level stays.
TEST(ProgressMergeTest, ACopyThatTakesNoTurnsLosesNoLevelWheneverItsSaveComes) {
    const std::vector<long> renames = {
#ifdef __NR_rename
        __NR_rename,
#endif
#ifdef __NR_renameat
        __NR_renameat,
#endif
        __NR_renameat2};
    const struct {
        const char* name;
        std::vector<long> calls;
        bool atEntry;  // else at the return from the call
    } cases[] = {
        // The flushes take the longest: most often the other save comes during them.
        {"while this save flushes its record", {__NR_fsync, __NR_fdatasync}, true},
        // The other copy read the record before this save replaced it.
        {"right after this save's rename", renames, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        AlertRecorder alerts;
        folder.Write("Level.data", RecordOf({1}));
        VornView view(BRect(0, 20, 400, 440));
        view.levelsCompleted[2] = 3;
        bool otherSaved = false;
        const std::optional<int> status = RunTraced(
            [&] { view.SaveBuffer(); },
            [&](const SystemCallStop& stop) {
                if (otherSaved || stop.entry != row.atEntry ||
                    std::find(row.calls.begin(), row.calls.end(), stop.number) == row.calls.end()) {
                    return;
                }
                const std::string other = RecordOf({1, 0, 0, 4});
                otherSaved =
                    !replace_file(folder.File("Level.data").c_str(), other.data(), other.size())
                         .Failed();
            });
        if (!status) GTEST_SKIP() << "this system lets no test trace a child's system calls";
        ASSERT_TRUE(otherSaved);
        EXPECT_EQ(folder.Read("Level.data"), RecordOf({1, 0, 3, 4}));
        EXPECT_EQ(NewCopiesLeft(folder.Path()), "");
    }
}

// Another copy of the game holds the record's folder: the game plays on at once, keeps the
// completion without a word, and a later try, which its window makes on its own, saves it.
TEST_F(GameTest, ACompletionWaitsForAnotherCopysTurnWithoutHoldingUpTheGame) {
    // Locks belong to each opening of the folder: this one stands for the other copy.
    const int otherCopy = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(otherCopy, LOCK_EX), 0);
    PlaceOnePushLevel(view, 1);
    EXPECT_EQ(StderrOf([&] { view.DoMove('r'); }), "");
    EXPECT_EQ(view.level, 2);
    view.RetrySave();
    EXPECT_FALSE(fs::exists(folder.File("Level.data")));
    close(otherCopy);
    EXPECT_EQ(StderrOf([&] { view.RetrySave(); }), "");
    EXPECT_EQ(folder.Read("Level.data"), RecordOf({1}));
}

// The game quits while another copy holds the record: it waits for it a little, and says which
// levels it could not save when the other copy keeps it longer.
TEST(ProgressTurnTest, ACompletionWaitingAtQuitIsSavedOnceTheOtherCopyLetsGoOrSaid) {
    const struct {
        const char* name;
        std::optional<std::chrono::milliseconds> heldAfterQuit;  // nothing: to the end
    } cases[] = {{"lets go soon", std::chrono::milliseconds(300)}, {"keeps it", std::nullopt}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        AlertRecorder alerts;
        const int otherCopy = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(otherCopy, LOCK_EX), 0);
        std::thread lettingGo;
        const std::string said = StderrOf([&] {
            VornView view(BRect(0, 20, 400, 440));
            PlaceOnePushLevel(view, 3);
            view.DoMove('r');
            if (row.heldAfterQuit) {
                lettingGo = std::thread([&] {
                    std::this_thread::sleep_for(*row.heldAfterQuit);
                    close(otherCopy);
                });
            }
        });
        if (lettingGo.joinable()) {
            lettingGo.join();
        } else {
            close(otherCopy);
        }
        if (row.heldAfterQuit) {
            EXPECT_EQ(folder.Read("Level.data"), RecordOf({0, 0, 3}));
            EXPECT_EQ(said, "");
        } else {
            EXPECT_FALSE(fs::exists(folder.File("Level.data")));
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("level 3 was completed but not saved"), std::string::npos) << said;
            EXPECT_NE(said.find(folder.File("Level.data").string() + " busy"), std::string::npos)
                << said;
        }
    }
}

// A record kept behind a symbolic link: the file it points to is replaced, in its own folder,
// and the link stays; a link that cannot be followed or written through is left as it is.
TEST(ProgressLinkTest, TheLinksTargetIsReplacedAndTheLinkStays) {
    ProgramFolder folder;
    AlertRecorder alerts;
    const fs::path synced = folder.DataHome() / "synced";
    fs::create_directory(synced);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the view reads it.
    std::ofstream(synced / "progress") << RecordOf({1});
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(synced / "progress", mode);
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so a save must follow it from there.
    const fs::path link = "../data/synced/progress";
    fs::create_symlink(link, folder.File("Level.data"));

    const std::string said = StderrOf([&] {
        VornView view(BRect(0, 20, 400, 440));
        EXPECT_EQ(view.levelsCompleted[0], 1);
        PlaceOnePushLevel(view, 2);
        view.DoMove('r');
    });
    EXPECT_EQ(said, "");
    // Reads the text stored in the link, so this also fails if the link was made again with an
    // absolute path.
    EXPECT_EQ(fs::read_symlink(folder.File("Level.data")), link);
    EXPECT_EQ(ReadWholeFile(synced / "progress"), RecordOf({1, 2}));
    EXPECT_EQ(fs::status(synced / "progress").permissions(), mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(synced), fs::directory_iterator()), 1)
        << "no temporary file beside the target";
}

TEST(ProgressLinkTest, ALinkThatCannotBeWrittenThroughIsLeftAsItIs) {
    const struct {
        const char* name;
        bool dangling;  // else its target's folder cannot be written
        // The save that fails, the level lost on the way out, and for a dangling link the read
        // at start-up.
        int sentences;
    } cases[] = {{"dangling", true, 3}, {"target folder read-only", false, 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        AlertRecorder alerts;
        const fs::path target = folder.DataHome() / "progress";
        if (!row.dangling) std::ofstream(target) << RecordOf({1});
        fs::create_symlink(target, folder.File("Level.data"));
        // A dangling link's folder stays writable: the game must not make the file it names.
        if (!row.dangling) {
            fs::permissions(folder.DataHome(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        const std::optional<std::string> played = PlayLevelTwoAsAUser();
        fs::permissions(folder.DataHome(), fs::perms::owner_all);
        if (!played) GTEST_SKIP() << "permission bits cannot be made to bind here";
        const std::string& said = *played;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.sentences) << said;
        EXPECT_NE(said.find(folder.File("Level.data").string() + " (a link to " + target.string()),
                  std::string::npos)
            << said;
        EXPECT_EQ(fs::read_symlink(folder.File("Level.data")), target);
        EXPECT_EQ(fs::exists(target), !row.dangling);
        if (!row.dangling) {
            EXPECT_EQ(ReadWholeFile(target), RecordOf({1}));
        }
        EXPECT_EQ(
            std::distance(fs::directory_iterator(folder.DataHome()), fs::directory_iterator()),
            row.dangling ? 0 : 1);
    }
}

}  // namespace

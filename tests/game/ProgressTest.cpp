// The progress file: its exact form, the reader's tolerance, where it is kept, and saving that
// never loses a record.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GameBoard.h"
#include "PermissionBits.h"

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

TEST_F(GameTest, TheRecordIsWrittenAsNumbersEachFollowedByASpace) {
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    view.levelsCompleted[9] = 10;
    view.SaveBuffer();
    const std::string written = folder.Read("Level.data");
    // Levels 1 and 2, seven zeros for levels 3 to 9, level 10, then 34 zeros: 44 entries.
    EXPECT_EQ(written, "1 2 " + Zeros(7) + "10 " + Zeros(34));
    // The 43 entries of one digit take 2 bytes each with their space, 86 in all, and "10 " adds 3.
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
};

void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

// Not based on GameTest, whose view already exists when a test body starts: here the file has to
// be written before the view reads it.
class ProgressReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProgressReadTest, ReadsWhatTheWriterWritesAndMore) {
    const ReadCase& row = GetParam();
    ProgramFolder folder;
    folder.Write("Level.data", row.content);
    VornView view(BRect(0, 20, 400, 440));
    for (int i = 0; i < kLevelCount; i++) {
        // Entries that the row does not list must be 0, which also covers those after the point
        // where reading stopped.
        const int expected =
            i < static_cast<int>(row.expectedStart.size()) ? row.expectedStart[i] : 0;
        EXPECT_EQ(view.levelsCompleted[i], expected) << "entry " << i;
    }
}

// Values are cut to their low byte: 300 is 256 + 44 and gives 44, -1 gives 255 and 256 gives 0.
// Reading stops at the first thing that is not a number fitting an int, so "1 2 x 4" keeps 1 and 2
// and drops the 4, and the 3 after 99999999999 is dropped too.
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

TEST_F(GameTest, SavingKeepsThePermissionBitsOfTheRecordItReplaces) {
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

TEST_F(GameTest, AFullDiskKeepsTheOldRecordAndSaysSo) {
    folder.Write("Level.data", "1 " + Zeros(43));
    view.levelsCompleted[0] = 1;
    view.levelsCompleted[1] = 2;
    // A limit on the size of written files fails the write as a full disk would.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // Only the soft limit is lowered, so it can be raised again afterwards. The record takes 88
    // bytes here, so a limit of 10 stops the write partway.
    tiny.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string said = StderrOf([&] { view.SaveBuffer(); });
    // Lifted before the checks, since the limit applies to whatever file the process writes.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_EQ(folder.Read("Level.data"), "1 " + Zeros(43));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(folder.File("Level.data").string()), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(folder.File("Level.data.new")));
}

TEST_F(GameTest, ARecordUnreadableAtStartIsNotReplacedLaterEither) {
    // What such a record held never reached the game: replacing it would lose that.
    fs::create_directory(folder.File("Level.data"));
    const std::string said = StderrOf([&] {
        // Finds a directory where the record should be, so reading fails in the constructor.
        VornView reader(BRect(0, 20, 400, 440));
        // By the time of the save an ordinary record is in place, so only what the view remembers
        // of the failed read can hold it back from replacing the file.
        fs::remove(folder.File("Level.data"));
        folder.Write("Level.data", "5 " + Zeros(43));
        reader.levelsCompleted[0] = 1;
        reader.SaveBuffer();
    });
    EXPECT_EQ(folder.Read("Level.data"), "5 " + Zeros(43));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2)
        << "one on reading, one on saving" << said;
}

// Where the record is kept: beside the program while the player may write there, else in the
// user's data folder, starting from the record beside the program until that one exists.
struct PlaceCase {
    const char* name;
    bool programFolderWritable;
    // Sets up the user's data folder, and says where the record belongs in it.
    std::function<fs::path(const ProgramFolder&)> dataRecord;
    std::string recordInData;  // the data folder's record before the game starts, if any
    // Trailing zeros are left out; both sides go through RecordOf before they are compared.
    std::vector<int> startEntries;
    // Where completing level 2 leaves the record (empty: nowhere), and what it then holds.
    std::function<fs::path(const ProgramFolder&)> savedTo;
    std::vector<int> savedEntries;
    // The number of lines expected on stderr over the whole run, start-up included.
    int sentences;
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

TEST_P(ProgressPlaceTest, TheRecordIsKeptWhereThePlayerCanWriteIt) {
    const PlaceCase& row = GetParam();
    const std::string besideRecord = RecordOf({1});
    folder.Write("Level.data", besideRecord);
    // Called before the view exists, as a row may change XDG_DATA_HOME or the data folder's
    // permissions here.
    const fs::path dataRecord = row.dataRecord(folder);
    if (!row.recordInData.empty()) {
        fs::create_directories(dataRecord.parent_path());
        std::ofstream(dataRecord) << row.recordInData;
    }
    if (!row.programFolderWritable) {
        // Without the write bit the folder can still be listed and entered, so the record beside
        // the program stays readable, but no file can be created or replaced there.
        fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::optional<std::string> played = PlayLevelTwoAsAUser([&](const VornView& view) {
        EXPECT_EQ(RecordOf(std::vector<int>(std::begin(view.levelsCompleted),
                                            std::end(view.levelsCompleted))),
                  RecordOf(row.startEntries));
    });
    // Restored before the skip and the checks, so the folder is writable again whichever way the
    // test ends.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    if (!played) GTEST_SKIP() << "permission bits cannot be made to bind here";
    const std::string& said = *played;

    const fs::path savedTo = row.savedTo ? row.savedTo(folder) : fs::path();
    if (!savedTo.empty()) {
        EXPECT_EQ(ReadWholeFile(savedTo), RecordOf(row.savedEntries));
    }
    // Also holds when nothing was saved, as savedTo is then an empty path.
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
    // Covers the rows that save beside the program or nowhere: not even the folder for the record
    // may have been made.
    if (savedTo.empty() || savedTo == BesideTheProgram(folder)) {
        EXPECT_FALSE(fs::exists(dataRecord)) << "nothing in the data folder";
        EXPECT_FALSE(fs::exists(dataRecord.parent_path()));
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.sentences) << said;
    if (row.sentences > 0) {
        // The message has to name the path in the data folder, where the save was attempted, so
        // the player knows which place to look at.
        EXPECT_NE(said.find(dataRecord.string()), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ProgressPlaceTest,
    testing::Values(
        PlaceCase{
            "WritableProgramFolder", true, TheDataRecord, "", {1}, BesideTheProgram, {1, 2}, 0},
        PlaceCase{"ReadOnlyProgramFolder", false, TheDataRecord, "", {1}, TheDataRecord, {1, 2}, 0},
        PlaceCase{"ReadOnlyProgramFolderAndADataRecord",
                  false,
                  TheDataRecord,
                  RecordOf({0, 0, 3}),
                  {0, 0, 3},
                  TheDataRecord,
                  {0, 2, 3},
                  0},
        PlaceCase{"MissingDataFolder",
                  false,
                  [](const ProgramFolder& folder) {
                      // Neither "not" nor "yet" exists, so the save has to create two folders
                      // above the record's own.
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
                  false,
                  [](const ProgramFolder& folder) {
                      // The folder can be entered but nothing can be created in it, and the
                      // program's folder is read-only too, so the save has nowhere to go.
                      fs::permissions(folder.DataHome(),
                                      fs::perms::owner_read | fs::perms::owner_exec);
                      return folder.DataRecord();
                  },
                  "",
                  {1},
                  nullptr,
                  {},
                  1}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Two copies of the game at once: each save keeps what the other one recorded.
TEST(ProgressMergeTest, TwoGamesAtOnceKeepEachOthersLevels) {
    ProgramFolder folder;
    AlertRecorder alerts;
    // Both views start without a record, so neither knows of the other's levels except through the
    // file.
    VornView first(BRect(0, 20, 400, 440));
    VornView second(BRect(0, 20, 400, 440));
    // The third completion is the telling one: first was loaded before second recorded level 5, so
    // writing only its own entries would erase the 5.
    const std::pair<VornView*, int> completions[] = {{&first, 3}, {&second, 5}, {&first, 1}};
    for (const auto& [view, level] : completions) {
        PlaceOnePushLevel(*view, level);
        view->DoMove('r');
    }
    EXPECT_EQ(folder.Read("Level.data"), RecordOf({1, 0, 3, 0, 5}));
    // Second saved after level 3 was in the file, and that save also brought the entry into its
    // memory.
    EXPECT_EQ(second.levelsCompleted[2], 3) << "the title screen shows what the file records";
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
        int sentences;  // a dangling one cannot be read at start-up either
    } cases[] = {{"dangling", true, 2}, {"target folder read-only", false, 1}};
    // Each case gets a fresh folder, so the link and permissions of one cannot affect the next.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        AlertRecorder alerts;
        const fs::path target = folder.DataHome() / "progress";
        // The dangling case never gets its target, so the link names a file that does not exist.
        if (!row.dangling) std::ofstream(target) << RecordOf({1});
        fs::create_symlink(target, folder.File("Level.data"));
        // A dangling link's folder stays writable: the game must not make the file it names.
        if (!row.dangling) {
            fs::permissions(folder.DataHome(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        const std::optional<std::string> played = PlayLevelTwoAsAUser();
        // Put back before the skip and the checks, for both cases alike.
        fs::permissions(folder.DataHome(), fs::perms::owner_all);
        if (!played) GTEST_SKIP() << "permission bits cannot be made to bind here";
        const std::string& said = *played;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), row.sentences) << said;
        // The message must give both the link and the file it points to, since the trouble lies at
        // the target.
        EXPECT_NE(said.find(folder.File("Level.data").string() + " (a link to " + target.string()),
                  std::string::npos)
            << said;
        EXPECT_EQ(fs::read_symlink(folder.File("Level.data")), target);
        EXPECT_EQ(fs::exists(target), !row.dangling);
        if (!row.dangling) {
            EXPECT_EQ(ReadWholeFile(target), RecordOf({1}));
        }
        // The dangling case must leave the data folder empty, with neither the target nor a
        // temporary file made; the other case must hold just the old target.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(folder.DataHome()), fs::directory_iterator()),
            row.dangling ? 0 : 1);
    }
}

}  // namespace

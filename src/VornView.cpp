// The game view: keys, the rules of play, level changes, progress file and temporary game save.
#include "VornView.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Alert.h"
#include "Application.h"
#include "File.h"
#include "MessageRunner.h"
#include "Storage.h"
#include "VornWindow.h"
#include "Window.h"

namespace {

constexpr const char* kProgressFile = "Level.data";
// An installed copy keeps the progress file in a folder of this name in the user's data folder.
constexpr const char* kDataFolderName = "kestrolan";
// A record that cannot be read in full is kept beside the new one under its own name and this.
constexpr const char* kDamagedSuffix = ".damaged";
// A record is under 200 bytes; what lies beyond this much is never read anyway.
constexpr size_t kMostRead = 64 * 1024;
// How often a save that waits is tried again, in microseconds: another copy of the game holds
// the record for a few milliseconds, even with the flushes to the disk.
constexpr bigtime_t kRetryInterval = 250000;
// How long another copy may hold the record before the player is told that a completion waits.
constexpr std::chrono::seconds kBusyBeforeSaid{5};
// How long the game waits on its way out for another copy to let go of the record.
constexpr std::chrono::seconds kQuitPatience{2};
constexpr std::chrono::milliseconds kQuitRetry{50};
// How many times one save merges and writes again while copies that take no turns with it
// replace the record meanwhile; after that it waits, as for a copy that holds the record.
constexpr int kMergeRounds = 5;

// The progress file as the user finds it, for messages: its full path, and where it points
// when it is a symbolic link.
std::string Described(const std::string& file) {
    const std::string target = link_target(file.c_str());
    return target.empty() ? file : file + " (a link to " + target + ")";
}

// The one place where what a file call on the record reported becomes what the player reads:
// the sentence that says what failed (`what` is "read" or "write") ...
std::string FailureOf(const char* what, const std::string& file, const file_error& error) {
    return "could not " + std::string(what) + " the progress file " + Described(file) + ": " +
           error.Reason() + ".";
}

// ... and what would mend it, to follow "it is saved as soon as".
std::string RemedyOf(const char* what, const file_error& error) {
    switch (error.code) {
        case EACCES:
        case EPERM:
            return std::string(what) == "read" ? "the game may read it"
                                               : "the game may write there";
        case EROFS:
            return "its disk can be written";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "there is room for it";
        case ENOENT:
        case ENOTDIR:
            return "its folder, or the file it links to, is there again";
        case EISDIR:
        case B_NOT_A_REGULAR_FILE:
            return "what stands at its name is moved away";
        default:
            return "the cause is mended";
    }
}

// What a save that failed means for the player, after the sentence that says what failed.
std::string KeptUntilSaved(const std::string& remedy) {
    return " Play goes on, and this completion is kept while the game runs: it is saved as soon "
           "as " +
           remedy + ", without your doing anything, but lost if the game quits first.";
}

// What reading a progress file found: its content, no file at all, or why it cannot be read.
struct RecordOnDisk {
    bool missing = false;
    file_error error;  // set when the file is there but cannot be read
    std::string content;
    bool more = false;  // the file holds more than kMostRead bytes
};

// Reads `file` without ever waiting on it: anything but a regular file (a FIFO, a device, a
// socket, a folder) is refused before it is opened, and counts as unreadable.
RecordOnDisk ReadRecord(const std::string& file) {
    RecordOnDisk record;
    file_read found = read_regular_file(file.c_str(), kMostRead);
    if (found.Failed()) {
        // A link to nothing is not a missing record: what it points to may come back.
        const status_t code = found.error.code;
        const entry_ref ref{file};
        record.missing = (code == ENOENT || code == ENOTDIR) && !BEntry(&ref, false).Exists();
        if (!record.missing) record.error = found.error;
        return record;
    }
    record.content = std::move(found.bytes);
    record.more = found.more;
    return record;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The low byte of `token` when it is a decimal integer (an optional sign, then digits, as many
// as there are), as the record's numbers are kept; false for anything else.
bool LowByteOf(std::string_view token, uint8& value) {
    const bool negative = token.front() == '-';
    if (negative || token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    unsigned low = 0;
    for (const char digit : token) {
        if (digit < '0' || digit > '9') return false;
        low = (low * 10 + static_cast<unsigned>(digit - '0')) % 256;
    }
    value = static_cast<uint8>(negative ? 256 - low : low);
    return true;
}

// "level 3", "levels 3 and 5", "levels 3, 5 and 9".
std::string LevelsNamed(const std::vector<int>& levels) {
    std::string named = levels.size() == 1 ? "level " : "levels ";
    for (size_t i = 0; i < levels.size(); i++) {
        if (i > 0) named += i + 1 == levels.size() ? " and " : ", ";
        named += std::to_string(levels[i]);
    }
    return named;
}

// Reads the record as the writer writes it, one white-space separated field per entry, level 1
// first. A field that is not a number leaves its entry at 0 and every later entry in its own
// place; an entry without a field is 0, not completed; a number keeps its low byte. A UTF-8
// byte-order mark before the first field is skipped. When the file held `more` than `content`,
// a field that reaches the end of `content` is cut short and counts as unreadable, as do the
// fields beyond it; what lies after the 44th field never counts. Returns what could not be read,
// for a message; empty when every field was read.
std::string ParseRecord(std::string_view content, bool more, uint8 (&entries)[kLevelCount]) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        content.remove_prefix(kByteOrderMark.size());
    }
    std::vector<int> unreadable;
    int cutAt = 0;  // the first level whose field was cut short by the bound, if any
    size_t at = 0;
    for (int i = 0; i < kLevelCount; i++) {
        while (at < content.size() && IsSpace(content[at])) at++;
        const size_t start = at;
        while (at < content.size() && !IsSpace(content[at])) at++;
        entries[i] = 0;
        if (cutAt > 0) continue;
        if (more && at == content.size()) {
            cutAt = i + 1;
        } else if (at > start && !LowByteOf(content.substr(start, at - start), entries[i])) {
            unreadable.push_back(i + 1);
        }
    }
    std::string damage;
    if (!unreadable.empty()) {
        damage = "its " + std::string(unreadable.size() == 1 ? "entry" : "entries") + " for " +
                 LevelsNamed(unreadable) +
                 (unreadable.size() == 1 ? " is not a number" : " are not numbers");
    }
    if (cutAt > 0) {
        if (!damage.empty()) damage += ", and ";
        damage +=
            "it is larger than " + std::to_string(kMostRead / 1024) +
            " KiB, more than a progress file ever holds, so that its " +
            (cutAt == kLevelCount ? "entry for level 44 was"
                                  : "entries from level " + std::to_string(cutAt) + " on were") +
            " not read";
    }
    return damage;
}

}  // namespace

VornView::VornView(BRect frame, ProgramCopy copy)
    : BView(frame, "VornView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
      inGame(false),
      board{},
      savedBoard{},
      levelText{},
      textBuffer{},
      shownLevel(0),
      shownBoxesNeeded(0),
      shownMoves(0),
      ends{},
      playerX(0),
      playerY(0),
      levelsCompleted{},
      level(1),
      boxesNeeded(0),
      endCount(0),
      moves(0),
      programCopy(copy) {
    LoadBuffer();
}

// The game ends: a completion not on the disk yet is the one thing saved on the way out, once
// another copy of the game lets go of the record, within a bound; what still is not is said.
VornView::~VornView() {
    if (!savePending) return;
    const auto deadline = std::chrono::steady_clock::now() + kQuitPatience;
    SaveOutcome outcome = ReplaceRecord();
    while (!outcome.saved && outcome.busy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kQuitRetry);
        outcome = ReplaceRecord();
    }
    if (!outcome.notice.empty()) std::fprintf(stderr, "Kestrolan: %s\n", outcome.notice.c_str());
    if (outcome.saved) return;
    std::vector<int> unsaved;
    for (int i = 0; i < kLevelCount; i++) {
        if (levelsCompleted[i] != 0 && levelsCompleted[i] != recordOnDisk[i])
            unsaved.push_back(i + 1);
    }
    if (unsaved.empty()) return;
    const std::string cause = outcome.busy ? "another copy of the game kept the progress file " +
                                                 Described(progressFile) + " busy until the end."
                                           : outcome.cause;
    std::fprintf(stderr, "Kestrolan: %s %s completed but not saved, as the game quits: %s\n",
                 LevelsNamed(unsaved).c_str(), unsaved.size() == 1 ? "was" : "were", cause.c_str());
}

void VornView::AttachedToWindow() {
    MakeFocus(true);
}

void VornView::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes != 1) return;
    switch (bytes[0]) {
        case B_LEFT_ARROW:
            DoMove('l');
            break;
        case B_RIGHT_ARROW:
            DoMove('r');
            break;
        case B_UP_ARROW:
            DoMove('u');
            break;
        case B_DOWN_ARROW:
            DoMove('d');
            break;
        case B_PAGE_UP:
            NextLevel();
            break;
        case B_PAGE_DOWN:
            PreviousLevel();
            break;
        case B_ENTER:
            RestartLevel();
            break;
        default:
            break;
    }
}

bool VornView::OnBox(int x, int y) {
    for (int i = 0; i < endCount; i++) {
        if (ends[i][0] == x && ends[i][1] == y) return true;
    }
    return false;
}

void VornView::DoMove(char direction) {
    if (!inGame) return;

    int dx, dy;
    if (StepOf(direction, dx, dy)) {
        const CellCode ahead = board[CellIndex(playerX + dx, playerY + dy)];
        if (ahead == CELL_BLANK || ahead == CELL_END) {
            PlayerMove(direction);
        } else if (ahead == CELL_BOX) {
            const CellCode beyond = board[CellIndex(playerX + 2 * dx, playerY + 2 * dy)];
            if (beyond == CELL_BLANK || beyond == CELL_END) {
                BoxMove(direction);
                PlayerMove(direction);
                // The player now stands where the box was: a goal there has just been freed.
                const bool leftGoal = OnBox(playerX, playerY);
                if (beyond == CELL_BLANK && leftGoal) boxesNeeded++;
                if (beyond == CELL_END && !leftGoal) boxesNeeded--;
            }
        }
        Sync();
    }
    moves++;

    if (boxesNeeded != 0) {
        // Goals that the player or a box has left hold no code of their own: paint them again.
        for (int i = 0; i < endCount; i++) {
            const int x = ends[i][0];
            const int y = ends[i][1];
            if (board[CellIndex(x, y)] == CELL_BLANK) {
                DrawEnd(x, y);
            } else if (board[CellIndex(x, y)] == CELL_PLAYER) {
                DrawEnd(x, y);
                DrawPlayer(x, y);
            }
        }
        if (level != static_cast<uint32>(shownLevel) ||
            boxesNeeded != static_cast<uint32>(shownBoxesNeeded) ||
            moves != static_cast<uint32>(shownMoves)) {
            DrawStats();
        }
        Sync();
        return;
    }

    // Every goal holds a box: record the level before anything else can go wrong.
    const uint8 completed = level++;
    levelsCompleted[completed - 1] = completed;
    SaveBuffer();
    if (level > kLevelCount) {
        WinGame();
        return;
    }
    GetLevelData();
    Redraw();
}

void VornView::PlayerMove(char direction) {
    int dx, dy;
    if (!StepOf(direction, dx, dy)) return;
    board[CellIndex(playerX, playerY)] = CELL_BLANK;
    DrawBlank(playerX, playerY);
    playerX += dx;
    playerY += dy;
    DrawPlayer(playerX, playerY);
}

void VornView::BoxMove(char direction) {
    int dx, dy;
    if (!StepOf(direction, dx, dy)) return;
    DrawBlank(playerX + dx, playerY + dy);
    DrawBox(playerX + 2 * dx, playerY + 2 * dy);
}

void VornView::WinGame() {
    (new BAlert("Congratulations", "Congratulations, you have completed the game!", "Okay", nullptr,
                nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT))
        ->Go();
    inGame = false;
    level--;
}

void VornView::StartGame() {
    inGame = true;
    level = 1;
    GetLevelData();
    Redraw();
}

void VornView::RestartLevel() {
    GetLevelData();
    Redraw();
}

void VornView::NextLevel() {
    if (!inGame || level >= kLevelCount) return;
    level++;
    GetLevelData();
    Redraw();
}

void VornView::PreviousLevel() {
    if (!inGame || level <= 1) return;
    level--;
    GetLevelData();
    Redraw();
}

void VornView::LoadBuffer() {
    app_info info;
    be_app->GetAppInfo(&info);
    BEntry entry(&info.ref, false);
    BPath path;
    entry.GetPath(&path);
    path.GetParent(&path);
    // A program folder that cannot be entered leaves the working directory as it was, and the
    // record is looked for there. Either way it is named by its full path from now on, so that a
    // save finds the folder even after it has been removed and made again.
    std::string folder;
    if (path.Path() != nullptr && chdir(path.Path()) == 0) {
        folder = path.Path();
    } else {
        folder = working_directory();
        if (folder.empty()) folder = ".";
    }
    const std::string beside = (folder == "/" ? "" : folder) + "/" + kProgressFile;

    // A built or unpacked copy keeps it beside itself while the player may write there, and read
    // there too, as taking turns with other copies needs; anything else keeps it in the user's
    // data folder. An installed copy never keeps it beside itself, even run by root, who may write
    // there: the record would then be every player's, and no package's file. Decided once, for
    // the read and every save.
    const bool besideUsable = programCopy == ProgramCopy::kBuilt && folder_usable(folder.c_str());
    progressFile = programCopy == ProgramCopy::kBuilt ? beside : "";
    BPath dataFolder;
    if (!besideUsable && find_directory(B_USER_DATA_DIRECTORY, &dataFolder) == B_OK) {
        progressFile = std::string(dataFolder.Path()) + "/" + kDataFolderName + "/" + kProgressFile;
        keptInDataFolder = true;
    }
    if (progressFile.empty()) return;

    std::string readFrom = progressFile;
    RecordOnDisk record = ReadRecord(readFrom);
    // Until a built copy in a folder the player cannot use first saves, a record beside the
    // program is where the player stands; it is only ever read.
    if (record.missing && readFrom != beside && programCopy == ProgramCopy::kBuilt) {
        readFrom = beside;
        record = ReadRecord(readFrom);
    }
    // Entries that cannot be read stand as not completed, and the others keep their places.
    const std::string damage = ParseRecord(record.content, record.more, levelsCompleted);
    std::copy(std::begin(levelsCompleted), std::end(levelsCompleted), recordOnDisk);
    if (record.error.Failed()) {
        ReportProblem(FailureOf("read", readFrom, record.error) +
                      " The levels it records do not show, and those completed from now on are "
                      "kept while the game runs and saved with them as soon as " +
                      RemedyOf("read", record.error) + ".");
    } else if (!damage.empty()) {
        const std::string what = "could not read the progress file " + Described(readFrom) + ": " +
                                 damage + ". The other levels count";
        ReportProblem(readFrom == progressFile
                          ? what +
                                "; unless you mend the file first, the first level you "
                                "complete moves it aside, kept as it is, and saves a new "
                                "progress file of what could be read and that level."
                          : what + ", and the game keeps its progress file from now on in " +
                                Described(progressFile) + ", starting from them.");
    }
}

void VornView::SaveBuffer() {
    savePending = true;
    TrySave(true);
}

void VornView::RetrySave() {
    if (savePending) TrySave(false);
}

void VornView::TrySave(bool completion) {
    // After the turn with other copies has ended: a panel waits for the player.
    const SaveOutcome outcome = ReplaceRecord();
    if (!outcome.notice.empty()) ReportProblem(outcome.notice);
    if (outcome.saved) {
        if (!lastSaid.empty()) {
            std::fprintf(stderr,
                         "Kestrolan: saved the completions that waited in the progress file %s.\n",
                         Described(progressFile).c_str());
        }
        savePending = false;
        retry.reset();
        busySince.reset();
        lastSaid.clear();
        return;
    }
    if (!retry && Window() != nullptr && !progressFile.empty()) {
        const BMessage again(SAVE_PENDING);
        retry = std::make_unique<BMessageRunner>(Window(), &again, kRetryInterval);
    }
    std::string sentence = outcome.cause + outcome.advice;
    if (outcome.busy) {
        const auto now = std::chrono::steady_clock::now();
        if (!busySince) busySince = now;
        sentence = "another copy of the game has kept the progress file " +
                   Described(progressFile) + " busy for " +
                   std::to_string(kBusyBeforeSaid.count()) + " seconds." +
                   KeptUntilSaved("that copy lets go");
        // A copy that saves at the same moment holds it for milliseconds: not worth a word.
        const bool said = lastSaid == sentence;
        if (said ? !completion : now - *busySince < kBusyBeforeSaid) return;
    } else {
        busySince.reset();
    }
    if (completion || sentence != lastSaid) ReportProblem(sentence);
    lastSaid = sentence;
}

VornView::SaveOutcome VornView::ReplaceRecord() {
    SaveOutcome outcome;
    const auto failed = [&](const char* what, const file_error& error) {
        outcome.cause = FailureOf(what, progressFile, error);
        outcome.advice = KeptUntilSaved(RemedyOf(what, error));
        return outcome;
    };
    if (progressFile.empty()) {
        outcome.cause =
            "this completion is not saved: the user's data folder, where the progress file is "
            "kept, cannot be found from XDG_DATA_HOME or HOME.";
        outcome.advice =
            " Play goes on, but what is completed is lost when the game quits; to keep it, "
            "start the game with HOME set to your home folder.";
        return outcome;
    }
    // The user's data folder may not have the game's folder yet, nor be there at all.
    if (keptInDataFolder) {
        const std::string folder = progressFile.substr(0, progressFile.rfind('/'));
        const file_error made = make_folders(folder.c_str(), 0700);
        if (made.Failed()) return failed("write", made);
    }
    // Another copy of the game may save at the same moment: reading, merging and replacing the
    // record take turns, so that neither loses what the other recorded. The turn is never waited
    // for here: the save is tried again later instead.
    const folder_lock turn(progressFile.c_str(), std::chrono::milliseconds(0));
    if (turn.Error().code == EWOULDBLOCK) {
        outcome.busy = true;
        return outcome;
    }
    if (turn.Error().Failed()) return failed("write", turn.Error());

    std::string writeTo = progressFile;
    for (int round = 0; round < kMergeRounds; round++) {
        const RecordOnDisk onDisk = ReadRecord(writeTo);
        if (onDisk.error.Failed()) return failed("read", onDisk.error);
        // Keep what another copy of the game has recorded since this one started.
        uint8 recorded[kLevelCount];
        const std::string damage = ParseRecord(onDisk.content, onDisk.more, recorded);
        std::optional<std::string> since;
        if (!onDisk.missing) since = onDisk.content;
        // A record that cannot be read in full may hold more than the game saw: it is kept as
        // it is, under a name of its own, and the new record starts from what could be read.
        if (!damage.empty()) {
            const file_moved moved = move_aside(writeTo.c_str(), kDamagedSuffix);
            // Another copy, through another path, has just moved it: read what is there now.
            if (moved.error.code == ENOENT) continue;
            if (moved.error.Failed()) return failed("write", moved.error);
            writeTo = moved.from;
            since.reset();
            outcome.notice = "the progress file " + Described(progressFile) +
                             " could not be read in full (" + damage +
                             "), so it is kept as it was in " + moved.to + ", and ";
        }
        std::copy(std::begin(recorded), std::end(recorded), recordOnDisk);
        for (int i = 0; i < kLevelCount; i++) {
            if (levelsCompleted[i] == 0) levelsCompleted[i] = recorded[i];
        }

        char content[kLevelCount * 4 + 1];
        size_t length = 0;
        for (const uint8 entry : levelsCompleted) {
            length += static_cast<size_t>(
                std::snprintf(content + length, sizeof content - length, "%u ", entry));
        }
        const file_replace replaced =
            replace_file_since(writeTo.c_str(), content, length, since, kMostRead);
        if (replaced.error.Failed()) {
            if (!outcome.notice.empty())
                outcome.notice += "its place is empty until a save succeeds.";
            return failed("write", replaced.error);
        }
        if (!replaced.changed) {
            std::copy(std::begin(levelsCompleted), std::end(levelsCompleted), recordOnDisk);
            if (!outcome.notice.empty()) {
                outcome.notice +=
                    "a new progress file of what could be read and this completion is saved in its "
                    "place; copy into it by hand any level that only the old one holds.";
            }
            outcome.saved = true;
            return outcome;
        }
    }
    // Copies that take no turns with this one kept replacing it: as if one held it.
    outcome.busy = true;
    return outcome;
}

void VornView::ReportProblem(const std::string& sentence) {
    std::fprintf(stderr, "Kestrolan: %s\n", sentence.c_str());
    for (const std::vector<std::string>* said : {&problemsShown, &problemsWaiting}) {
        if (std::find(said->begin(), said->end(), sentence) != said->end()) return;
    }
    problemsWaiting.push_back(sentence);
    if (windowShown) ShowWaitingProblems();
}

void VornView::ShowWaitingProblems() {
    if (Window() == nullptr || Window()->IsHidden()) return;
    windowShown = true;
    while (!problemsWaiting.empty()) {
        problemsShown.push_back(problemsWaiting.front());
        problemsWaiting.erase(problemsWaiting.begin());
        // On its own, without the program's name before it, the sentence begins with a capital.
        std::string text = problemsShown.back();
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        // One button: the game has nothing to ask, and play goes on once the player has read it.
        (new BAlert("Progress", text.c_str(), "Okay", nullptr, nullptr, B_WIDTH_AS_USUAL,
                    B_WARNING_ALERT))
            ->Go();
    }
}

void VornView::SaveState() {
    std::memcpy(savedBoard, board, sizeof board);
}

void VornView::LoadState() {
    boxesNeeded = 0;
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            board[CellIndex(x, y)] = savedBoard[CellIndex(x, y)];
            if (board[CellIndex(x, y)] == CELL_PLAYER) {
                playerX = x;
                playerY = y;
            }
        }
    }
    // The restored cells decide how many goals still want a box.
    for (int i = 0; i < endCount; i++) {
        if (board[CellIndex(ends[i][0], ends[i][1])] != CELL_BOX) boxesNeeded++;
    }
    Redraw();
}

void VornView::Draw(BRect /*updateRect*/) {
    if (inGame) {
        Redraw();
        return;
    }

    SetHighColor({255, 255, 255, 255});
    FillRect(BRect(0, 0, 400, 420));
    SetHighColor({20, 20, 80, 255});
    MovePenTo(12, 160);
    SetFontSize(72);
    DrawString("Kestrolan");
    SetFontSize(20);

    auto drawCentred = [this](const char* text, float baseline) {
        const float width = StringWidth(text);
        MovePenTo(0.5f * Bounds().right - 0.5f * width, baseline);
        DrawString(text);
    };
    drawCentred("Levels completed:", 220);
    constexpr int kPerRow = 11;
    for (int row = 0; row < kLevelCount / kPerRow; row++) {
        const uint8* entry = levelsCompleted + row * kPerRow;
        std::snprintf(textBuffer, sizeof textBuffer, "%d %d %d %d %d %d %d %d %d %d %d", entry[0],
                      entry[1], entry[2], entry[3], entry[4], entry[5], entry[6], entry[7],
                      entry[8], entry[9], entry[10]);
        drawCentred(textBuffer, 260 + 20 * row);
    }
}

void VornView::Redraw() {
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            switch (board[CellIndex(x, y)]) {
                case CELL_CHUNK:
                    DrawChunk(x, y);
                    break;
                case CELL_PLAYER:
                    // The discs leave the cell's corners showing: give them the right ground
                    // first, so that a restored position never shows a stale picture there.
                    if (OnBox(x, y)) {
                        DrawEnd(x, y);
                    } else {
                        DrawBlank(x, y);
                    }
                    DrawPlayer(x, y);
                    break;
                case CELL_BOX:
                    DrawBox(x, y);
                    break;
                case CELL_END:
                    DrawEnd(x, y);
                    break;
                default:
                    DrawBlank(x, y);
                    break;
            }
        }
    }
    DrawStats();
    Sync();
}

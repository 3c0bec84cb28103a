// The game view: construction and keys, the rules of play, level changes, progress and snapshot.
#include "VornView.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include <utility>
#include <vector>

#include "Alert.h"
#include "Application.h"
#include "File.h"
#include "Storage.h"
#include "Window.h"

namespace {

constexpr const char* kProgressFile = "Level.data";
// An installed copy keeps the progress file in a folder of this name in the user's data folder.
constexpr const char* kDataFolderName = "kestrolan";
// How long a save waits for another copy of the game to finish its own; a save takes a few
// milliseconds, even with the flushes to the disk.
constexpr std::chrono::milliseconds kLockPatience{5000};
// A record is under 200 bytes; what lies beyond this much is never read anyway.
constexpr size_t kMostRead = 64 * 1024;

// The progress file as the user finds it, for messages: its full path, and where it points
// when it is a symbolic link.
std::string Described(const std::string& file) {
    std::string shown = file;
    char text[4096];
    if (file[0] != '/' && getcwd(text, sizeof text) != nullptr) shown = text + ("/" + file);
    const ssize_t length = readlink(file.c_str(), text, sizeof text - 1);
    if (length > 0) shown += " (a link to " + std::string(text, static_cast<size_t>(length)) + ")";
    return shown;
}

// One sentence: the progress file could not be read or written (`what`), and why.
std::string ProgressError(const char* what, const std::string& file, const std::string& why) {
    return "could not " + std::string(what) + " the progress file " + Described(file) + ": " + why +
           ".";
}

// That the record on disk could not be read (`why`, a clause) and so is not replaced.
std::string UnreadableRecord(const std::string& file, const std::string& why) {
    return "the progress file " + Described(file) + " could not be read" + why +
           ", so it is kept as it is and this completion is not saved.";
}

// What reading a progress file found: its content, no file at all, or why it cannot be read.
struct RecordOnDisk {
    bool missing = false;
    std::string problem;  // empty when the file was read or is missing
    std::string content;
};

// Reads `file` without ever waiting on it: anything but a regular file (a FIFO, a device, a
// socket, a folder) is refused before it is opened, and counts as unreadable.
RecordOnDisk ReadRecord(const std::string& file) {
    RecordOnDisk record;
    file_read found = read_regular_file(file.c_str(), kMostRead);
    switch (found.refused) {
        case file_read::refusal::folder:
            record.problem = std::strerror(EISDIR);
            return record;
        case file_read::refusal::not_regular:
            record.problem = "it is not a regular file";
            return record;
        case file_read::refusal::none:
            break;
    }
    if (found.code != 0) {
        // A link to nothing is not a missing record: what it points to may come back.
        struct stat link {};
        record.missing =
            (found.code == ENOENT || found.code == ENOTDIR) && lstat(file.c_str(), &link) != 0;
        if (!record.missing) record.problem = std::strerror(found.code);
        return record;
    }
    record.content = std::move(found.bytes);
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
// byte-order mark before the first field is skipped. Returns what could not be read, for a
// message; empty when every field was a number.
std::string ParseRecord(std::string_view content, uint8 (&entries)[kLevelCount]) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        content.remove_prefix(kByteOrderMark.size());
    }
    std::vector<int> unreadable;
    size_t at = 0;
    for (int i = 0; i < kLevelCount; i++) {
        while (at < content.size() && IsSpace(content[at])) at++;
        const size_t start = at;
        while (at < content.size() && !IsSpace(content[at])) at++;
        entries[i] = 0;
        if (at > start && !LowByteOf(content.substr(start, at - start), entries[i])) {
            unreadable.push_back(i + 1);
        }
    }
    if (unreadable.empty()) return "";
    return "its " + std::string(unreadable.size() == 1 ? "entry" : "entries") + " for " +
           LevelsNamed(unreadable) +
           (unreadable.size() == 1 ? " is not a number" : " are not numbers");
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

VornView::~VornView() = default;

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
    if (path.Path() != nullptr && chdir(path.Path()) != 0) {
        // A program folder that cannot be entered leaves the working directory as it was, and
        // the record is looked for there.
    }

    // A built or unpacked copy keeps it beside itself while the player may write there; anything
    // else keeps it in the user's data folder. An installed copy never keeps it beside itself,
    // even run by root, who may write there: the record would then be every player's, and no
    // package's file. Decided once, for the read and every save. AT_EACCESS asks with the
    // rights the game writes with.
    const bool beside =
        programCopy == ProgramCopy::kBuilt && faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0;
    progressFile = programCopy == ProgramCopy::kBuilt ? kProgressFile : "";
    BPath dataFolder;
    if (!beside && find_directory(B_USER_DATA_DIRECTORY, &dataFolder) == B_OK) {
        progressFile = std::string(dataFolder.Path()) + "/" + kDataFolderName + "/" + kProgressFile;
    }
    if (progressFile.empty()) return;

    std::string readFrom = progressFile;
    RecordOnDisk record = ReadRecord(readFrom);
    // Until a built copy in a folder the player cannot write first saves, a record beside the
    // program is where the player stands; it is only ever read.
    if (record.missing && readFrom != kProgressFile && programCopy == ProgramCopy::kBuilt) {
        readFrom = kProgressFile;
        record = ReadRecord(readFrom);
    }
    // Entries that cannot be read stand as not completed, and the others keep their places.
    const std::string damage = ParseRecord(record.content, levelsCompleted);
    if (record.problem.empty()) record.problem = damage;
    if (!record.problem.empty()) {
        ReportProblem(ProgressError("read", readFrom, record.problem));
        // The record beside the program is never written: it stands in the way of no save.
        progressUnreadable = readFrom == progressFile;
    }
}

void VornView::SaveBuffer() {
    // After the turn with other copies has ended: a panel waits for the player.
    const std::string problem = ReplaceRecord();
    if (!problem.empty()) ReportProblem(problem);
}

std::string VornView::ReplaceRecord() {
    if (progressFile.empty()) {
        return "this completion is not saved: the user's data folder, where the progress file is "
               "kept, cannot be found from XDG_DATA_HOME or HOME.";
    }
    if (progressUnreadable) return UnreadableRecord(progressFile, " when the game started");
    // The user's data folder may not have the game's folder yet, nor be there at all.
    const size_t slash = progressFile.rfind('/');
    if (slash != std::string::npos) {
        if (const int error = make_folders(progressFile.substr(0, slash).c_str(), 0700)) {
            return ProgressError("write", progressFile, std::strerror(error));
        }
    }
    // Another copy of the game may save at the same moment: reading, merging and replacing the
    // record take turns, so that neither loses what the other recorded.
    const folder_lock turn(progressFile.c_str(), kLockPatience);
    if (turn.Error().code == EWOULDBLOCK) {
        return "another copy of the game kept the progress file " + Described(progressFile) +
               " busy for " + std::to_string(kLockPatience.count() / 1000) +
               " seconds, so this completion is saved only with the next one.";
    }
    if (turn.Error().Failed()) return ProgressError("write", progressFile, turn.Error().Reason());
    turn.RemoveLeftoverCopies();

    RecordOnDisk onDisk = ReadRecord(progressFile);
    // Keep what another copy of the game has recorded since this one started. A field that
    // cannot be read may hold levels too, so such a record is not replaced.
    uint8 recorded[kLevelCount];
    const std::string damage = ParseRecord(onDisk.content, recorded);
    if (onDisk.problem.empty()) onDisk.problem = damage;
    if (!onDisk.problem.empty()) {
        return UnreadableRecord(progressFile, " (" + onDisk.problem + ")");
    }
    for (int i = 0; i < kLevelCount; i++) {
        if (levelsCompleted[i] == 0) levelsCompleted[i] = recorded[i];
    }

    char content[kLevelCount * 4 + 1];
    size_t length = 0;
    for (const uint8 entry : levelsCompleted) {
        length += static_cast<size_t>(
            std::snprintf(content + length, sizeof content - length, "%u ", entry));
    }
    const file_error error = replace_file(progressFile.c_str(), content, length);
    return error.Failed() ? ProgressError("write", progressFile, error.Reason()) : "";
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

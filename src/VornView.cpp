// The game view: construction and keys, the rules of play, level changes, progress and snapshot.
#include "VornView.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "Alert.h"
#include "Application.h"
#include "File.h"
#include "Storage.h"

namespace {

constexpr const char* kProgressFile = "Level.data";
// An installed copy keeps the progress file in a folder of this name in the user's data folder.
constexpr const char* kDataFolderName = "kestrolan";
// How long a save waits for another copy of the game to finish its own; a save takes a few
// milliseconds, even with the flushes to the disk.
constexpr std::chrono::milliseconds kLockPatience{5000};
// A record is under 200 bytes; what lies beyond this much is never read anyway.
constexpr size_t kMostRead = 64 * 1024;

// The step of a direction character; false for a character that is not a direction.
bool StepOf(char direction, int& dx, int& dy) {
    dx = 0;
    dy = 0;
    switch (direction) {
        case 'u':
            dy = -1;
            return true;
        case 'd':
            dy = 1;
            return true;
        case 'l':
            dx = -1;
            return true;
        case 'r':
            dx = 1;
            return true;
        default:
            return false;
    }
}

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

void ReportProgressError(const char* what, const std::string& file, const std::string& why) {
    std::fprintf(stderr, "Kestrolan: could not %s the progress file %s: %s.\n", what,
                 Described(file).c_str(), why.c_str());
}

// Says that the record on disk could not be read (`why`, a clause) and so is not replaced.
void ReportUnreadableRecord(const std::string& file, const std::string& why) {
    std::fprintf(stderr,
                 "Kestrolan: the progress file %s could not be read%s, so it is kept as it is and "
                 "this completion is not saved.\n",
                 Described(file).c_str(), why.c_str());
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
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        const int error = errno;
        // A link to nothing is not a missing record: what it points to may come back.
        struct stat link {};
        record.missing = (error == ENOENT || error == ENOTDIR) && lstat(file.c_str(), &link) != 0;
        if (!record.missing) record.problem = std::strerror(error);
        return record;
    }
    constexpr const char* kNotRegular = "it is not a regular file";
    if (!S_ISREG(info.st_mode)) {
        record.problem = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : kNotRegular;
        return record;
    }
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        record.problem = std::strerror(errno);
        return record;
    }
    // It may have been replaced by something else since it was looked at.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) record.problem = kNotRegular;
    char chunk[512];
    while (record.problem.empty() && record.content.size() < kMostRead) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno != EINTR) record.problem = std::strerror(errno);
        if (got == 0) break;
        if (got > 0) record.content.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return record;
}

// An entry without a number of its own is 0, not completed; a number keeps its low byte.
void ParseRecord(const std::string& content, uint8 (&entries)[kLevelCount]) {
    std::istringstream numbers(content);
    for (uint8& entry : entries) {
        int value = 0;
        entry = (numbers >> value) ? static_cast<uint8>(value) : 0;
    }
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
    if (!record.problem.empty()) {
        ReportProgressError("read", readFrom, record.problem);
        // The record beside the program is never written: it stands in the way of no save.
        progressUnreadable = readFrom == progressFile;
    }
    ParseRecord(record.content, levelsCompleted);
}

void VornView::SaveBuffer() {
    if (progressFile.empty()) {
        std::fputs(
            "Kestrolan: this completion is not saved: the user's data folder, where the "
            "progress file is kept, cannot be found from XDG_DATA_HOME or HOME.\n",
            stderr);
        return;
    }
    if (progressUnreadable) {
        ReportUnreadableRecord(progressFile, " when the game started");
        return;
    }
    // The user's data folder may not have the game's folder yet, nor be there at all.
    const size_t slash = progressFile.rfind('/');
    if (slash != std::string::npos) {
        if (const int error = make_folders(progressFile.substr(0, slash).c_str(), 0700)) {
            ReportProgressError("write", progressFile, std::strerror(error));
            return;
        }
    }
    // Another copy of the game may save at the same moment: reading, merging and replacing the
    // record take turns, so that neither loses what the other recorded.
    const folder_lock turn(progressFile.c_str(), kLockPatience);
    if (turn.Error().code == EWOULDBLOCK) {
        std::fprintf(stderr,
                     "Kestrolan: another copy of the game kept the progress file %s busy for %lld "
                     "seconds, so this completion is saved only with the next one.\n",
                     Described(progressFile).c_str(),
                     static_cast<long long>(kLockPatience.count() / 1000));
        return;
    }
    if (turn.Error().Failed()) {
        ReportProgressError("write", progressFile, turn.Error().Reason());
        return;
    }
    turn.RemoveLeftoverCopies();

    const RecordOnDisk onDisk = ReadRecord(progressFile);
    if (!onDisk.problem.empty()) {
        ReportUnreadableRecord(progressFile, " (" + onDisk.problem + ")");
        return;
    }
    // Keep what another copy of the game has recorded since this one started.
    uint8 recorded[kLevelCount];
    ParseRecord(onDisk.content, recorded);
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
    if (error.Failed()) ReportProgressError("write", progressFile, error.Reason());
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

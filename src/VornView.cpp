// The game view: construction and keys, the rules of play, level changes, progress and snapshot.
#include "VornView.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "Alert.h"
#include "Application.h"
#include "Storage.h"

namespace {

constexpr const char* kProgressFile = "Level.data";
// Written beside the progress file and renamed over it, so that the record is never torn.
constexpr const char* kProgressTempFile = "Level.data.new";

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

// The progress file's full name, for messages to the user.
std::string ProgressFilePath() {
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) return kProgressFile;
    return std::string(folder) + "/" + kProgressFile;
}

void ReportProgressError(const char* what, int error) {
    std::fprintf(stderr, "Kestrolan: could not %s the progress file %s: %s.\n", what,
                 ProgressFilePath().c_str(), std::strerror(error));
}

// Writes `content` to `fd` whole; false with errno set when the system refuses part of it.
bool WriteAll(int fd, const char* content, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, content, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Replaces the progress file by `content` in one step: a crash or a full disk at any point
// leaves either the old record or the new one. Returns 0, or the errno of the failure.
int ReplaceProgressFile(const char* content, size_t length) {
    unlink(kProgressTempFile);
    const int fd =
        open(kProgressTempFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0) return errno;
    if (!WriteAll(fd, content, length) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(kProgressTempFile);
        return error;
    }
    if (close(fd) != 0 || rename(kProgressTempFile, kProgressFile) != 0) {
        const int error = errno;
        unlink(kProgressTempFile);
        return error;
    }
    // Make the rename itself durable; the record is whole either way.
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}

// 0 when the progress file is missing or can be read, else why it cannot be: such a file holds
// progress that the game never saw, and replacing it would lose that.
int ProgressFileUnreadable() {
    FILE* file = std::fopen(kProgressFile, "rb");
    if (file == nullptr) return errno == ENOENT ? 0 : errno;
    char first;
    std::fread(&first, 1, 1, file);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    return error;
}

}  // namespace

VornView::VornView(BRect frame)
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
      moves(0) {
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
    // Without the program's folder the working directory stays what it was.
    if (path.Path() != nullptr) (void)chdir(path.Path());

    // A record is under 200 bytes; what lies beyond this much is never read anyway.
    constexpr size_t kMostRead = 64 * 1024;
    std::string content;
    if (FILE* file = std::fopen(kProgressFile, "rb")) {
        char chunk[512];
        size_t got;
        while (content.size() < kMostRead && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            content.append(chunk, got);
        }
        progressUnreadable = std::ferror(file);
        if (progressUnreadable) ReportProgressError("read", errno);
        std::fclose(file);
    } else if (errno != ENOENT) {
        progressUnreadable = true;
        ReportProgressError("read", errno);
    }

    // An entry without a number of its own stays 0, not completed; a number keeps its low byte.
    std::istringstream numbers(content);
    for (uint8& entry : levelsCompleted) {
        int value = 0;
        entry = (numbers >> value) ? static_cast<uint8>(value) : 0;
    }
}

void VornView::SaveBuffer() {
    const int unreadable = ProgressFileUnreadable();
    if (progressUnreadable || unreadable != 0) {
        const std::string why = unreadable != 0
                                    ? std::string(" (") + std::strerror(unreadable) + ")"
                                    : std::string(" when the game started");
        std::fprintf(stderr,
                     "Kestrolan: the progress file %s could not be read%s, so it is kept as it is "
                     "and this completion is not saved.\n",
                     ProgressFilePath().c_str(), why.c_str());
        return;
    }
    char content[kLevelCount * 4 + 1];
    size_t length = 0;
    for (const uint8 entry : levelsCompleted) {
        length += static_cast<size_t>(
            std::snprintf(content + length, sizeof content - length, "%u ", entry));
    }
    if (const int error = ReplaceProgressFile(content, length)) ReportProgressError("write", error);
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

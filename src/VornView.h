// The game view: the whole game state, the rules of play, the progress file, painting and keys.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "View.h"
#include "VornLevels.h"

class BMessageRunner;

constexpr int kMaxEnds = 40;
constexpr int kCellSize = 20;

// Where the running program came from, which decides where it keeps the progress file: built or
// unpacked into a folder of the player's (kept beside it while that folder can be written), or
// put in place by an install (kept in the player's data folder, whoever runs it).
enum class ProgramCopy { kBuilt, kInstalled };

class VornView : public BView {
public:
    // Sets the initial state, then reads the progress file, which also makes the program's
    // folder the working directory.
    explicit VornView(BRect frame, ProgramCopy copy = ProgramCopy::kBuilt);
    ~VornView() override;

    // Platform hooks.
    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

    // Level loading and the goal test.
    // Loads level `level` (1 <= level <= 44) into the board, the temporary game save, the goal
    // list and the counters; a level out of range asks the application to quit and loads the last
    // text again.
    void GetLevelData();
    // Whether (x, y) is one of the current level's goals, whatever stands on it.
    bool OnBox(int x, int y);

    // Moves and level changes. `direction` is 'u', 'd', 'l' or 'r'; any other character is
    // counted as a blocked move.
    void DoMove(char direction);
    // Both only act: DoMove has decided that the move is possible.
    void PlayerMove(char direction);
    void BoxMove(char direction);
    void WinGame();
    void StartGame();
    void RestartLevel();
    // Next and previous level act only during a game, within levels 1 to 44.
    void NextLevel();
    void PreviousLevel();

    // The progress file "Level.data": in the program's folder when the program is a built copy
    // and the player may read and write there, else in the user's data folder. Saving keeps what
    // the file records besides this game's progress, and destroys nothing of it: a file that
    // cannot be read in full is kept aside, as it is, under a name of its own.
    // A completion that cannot be saved at once is kept, and tried again without the player doing
    // anything. While the view is in a window, the window's SAVE_PENDING messages call RetrySave
    // every quarter of a second; otherwise the next save tries again. As the view goes, it tries
    // once more, waiting up to 2 seconds for another copy of the game, and says on stderr what is
    // still not saved.
    void LoadBuffer();
    void SaveBuffer();
    void RetrySave();
    // Called by the window once it shows the view: shows what went wrong with the progress file
    // until then, as at start-up, and from then on each such problem as it happens. Each is
    // shown once a run.
    void ShowWaitingProblems();

    // The temporary game save ("Temporary game save" and "Temporary game load"): one board of
    // this level kept in memory, for use during a game.
    void SaveState();
    void LoadState();

    // Cell painters, for 0 <= x, y < 20. DrawPlayer, DrawBox and DrawEnd store their code into
    // the board before painting; DrawChunk and DrawBlank leave the board alone.
    void DrawChunk(int x, int y);
    void DrawPlayer(int x, int y);
    void DrawBox(int x, int y);
    void DrawEnd(int x, int y);
    void DrawBlank(int x, int y);
    // Stores the rectangle of the cell (x, y) into `rect`.
    void GetCoords(int& x, int& y, BRect& rect);

    // Screens: the whole board and status line, flushed; the status line alone, not flushed.
    void Redraw();
    void DrawStats();

    // The game state, read by the window and by tests.
    bool inGame;
    CellCode board[kCellCount];
    CellCode savedBoard[kCellCount];
    char levelText[600];
    char textBuffer[100];
    int32 shownLevel;
    int32 shownBoxesNeeded;
    int32 shownMoves;
    uint8 ends[kMaxEnds][2];
    int32 playerX;
    int32 playerY;
    uint8 levelsCompleted[kLevelCount];
    uint8 level;
    uint8 boxesNeeded;
    uint8 endCount;
    uint32 moves;

private:
    // What one try at saving did: saved or not (`busy` when another copy of the game held the
    // record); `notice`, a sentence said either way (a record kept aside); and, when not saved,
    // `cause`, the sentence that says what failed, and `advice`, what that means for the player.
    struct SaveOutcome {
        bool saved = false;
        bool busy = false;
        std::string notice;
        std::string cause;
        std::string advice;
    };
    // Reads, merges and replaces the record in turn with other copies of the game, and again
    // while copies that take no turns with it (the same folder through another path) replace
    // it meanwhile; never waits.
    SaveOutcome ReplaceRecord();
    // One try at the waiting save; a `completion` has just been recorded, and its failure is said
    // even when the last try failed alike.
    void TrySave(bool completion);
    // Says `sentence`, one sentence about the progress file, on stderr each time, and in a panel
    // the first time this run, once the view's window is shown.
    void ReportProblem(const std::string& sentence);

    ProgramCopy programCopy;
    // The progress file's full path, chosen once at start-up; empty when an installed copy finds
    // no data folder. When it lies in the user's data folder, a save makes the folders it needs.
    std::string progressFile;
    bool keptInDataFolder = false;
    // The entries as the game last read them from the record or wrote them: the levels completed
    // that differ from these are the ones not saved yet.
    uint8 recordOnDisk[kLevelCount] = {};
    // A save waits to be tried again; the runner that asks the window for the tries; since when
    // another copy has held the record; and the sentence last said about this save.
    bool savePending = false;
    std::unique_ptr<BMessageRunner> retry;
    std::optional<std::chrono::steady_clock::time_point> busySince;
    std::string lastSaid;
    // The sentences shown in a panel this run, and those that wait for the window to show the
    // view; until it does, no panel is shown.
    std::vector<std::string> problemsShown;
    std::vector<std::string> problemsWaiting;
    bool windowShown = false;
};

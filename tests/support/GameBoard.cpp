// Small ASCII boards for game tests: put one into a view as the level being played, read it back.
#include <gtest/gtest.h>

#include "GameBoard.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

// Cells that the rows don't cover stay blank, since the whole board is cleared first, and rows may
// differ in length. They must fit the board, as no index is checked here. The level number is left
// as it was.
void PlaceBoard(VornView& view, const std::vector<std::string>& rows) {
    std::fill(std::begin(view.board), std::end(view.board), CELL_BLANK);
    view.endCount = 0;
    view.boxesNeeded = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); y++) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
            CellCode code = CELL_BLANK;
            bool goal = false;
            switch (rows[y][x]) {
                case '#':
                    code = CELL_CHUNK;
                    break;
                case '@':
                    code = CELL_PLAYER;
                    break;
                case '+':
                    code = CELL_PLAYER;
                    goal = true;
                    break;
                case '$':
                    code = CELL_BOX;
                    break;
                case '*':
                    code = CELL_BOX;
                    goal = true;
                    break;
                case '.':
                    code = CELL_END;
                    goal = true;
                    break;
                default:
                    break;
            }
            view.board[CellIndex(x, y)] = code;
            // Both '@' and '+' come here. Without a player in the rows the position keeps its
            // former value; with two, the one read last counts.
            if (code == CELL_PLAYER) {
                view.playerX = x;
                view.playerY = y;
            }
            if (goal) {
                view.ends[view.endCount][0] = static_cast<uint8>(x);
                view.ends[view.endCount][1] = static_cast<uint8>(y);
                view.endCount++;
                // A goal under a box is already filled, so "#@$.*#" puts two goals in the list but
                // gives boxesNeeded 1.
                if (code != CELL_BOX) view.boxesNeeded++;
            }
        }
    }
    std::copy(std::begin(view.board), std::end(view.board), std::begin(view.savedBoard));
    view.moves = 0;
    view.inGame = true;
}

void PlaceOnePushLevel(VornView& view, int number) {
    PlaceBoard(view, {"#####", "#@$.#", "#####"});
    view.level = static_cast<uint8>(number);
}

std::vector<std::string> BoardRows(const VornView& view, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++) {
        std::string row;
        for (int x = 0; x < width; x++) {
            // A box or player replaces CELL_END on the board, so the goal under it has to be
            // looked up. The cast lets a const view call OnBox.
            const bool goal = const_cast<VornView&>(view).OnBox(x, y);
            switch (view.board[CellIndex(x, y)]) {
                case CELL_CHUNK:
                    row += '#';
                    break;
                case CELL_PLAYER:
                    row += goal ? '+' : '@';
                    break;
                case CELL_BOX:
                    row += goal ? '*' : '$';
                    break;
                case CELL_END:
                    row += '.';
                    break;
                default:
                    row += goal ? '!' : ' ';
                    break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

int FreeGoals(const VornView& view) {
    int free = 0;
    for (int i = 0; i < view.endCount; i++) {
        // A goal that the player stands on counts as free. boxesNeeded isn't read, so a test can
        // check that counter against this result.
        if (view.board[CellIndex(view.ends[i][0], view.ends[i][1])] != CELL_BOX) free++;
    }
    return free;
}

AlertRecorder::AlertRecorder() {
    be_app->SetAlertResponder([this](const BAlert& alert) {
        Shown record{alert.Title(), alert.Text(), {}, alert.Type()};
        for (int32 i = 0; i < alert.CountButtons(); i++)
            record.buttons.push_back(alert.ButtonLabel(i));
        // Recorded before the callback runs, so that whileOpen finds the open alert at the end of
        // shown.
        shown.push_back(record);
        if (whileOpen) whileOpen();
        return 0;
    });
}

AlertRecorder::~AlertRecorder() {
    // The responder holds a pointer to this recorder, so it must not outlive it.
    be_app->SetAlertResponder(nullptr);
}

// The output has to fit the pipe's buffer, because reading starts after the action has returned.
std::string StderrOf(const std::function<void()>& action) {
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe)";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    action();
    std::fflush(stderr);
    // Besides restoring stderr, this closes the last write end in this process; while it stayed
    // open, the read loop below would wait for more instead of meeting the end.
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string said;
    char chunk[256];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0)
        said.append(chunk, static_cast<size_t>(got));
    close(ends[0]);
    return said;
}

// Entries {5, 3} give "5 3 0 0 " and so on up to kLevelCount numbers, with a space after the last
// one too. Entries beyond that are left out.
std::string RecordOf(const std::vector<int>& entries) {
    std::string record;
    for (int i = 0; i < kLevelCount; i++) {
        record += std::to_string(i < static_cast<int>(entries.size()) ? entries[i] : 0) + " ";
    }
    return record;
}

std::vector<std::string> ShippedSolutions() {
    const char* source = std::getenv("KESTROLAN_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/levels/solutions.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

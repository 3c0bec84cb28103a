// Reading and writing level texts, replaying moves, and the player's walks.
#include "Board.h"

#include <algorithm>
#include <cctype>

namespace solver {

namespace {

// Turns level texts into boards and back, and converts between move letters and pushes by playing
// them out. The box list is a sorted vector: PutBox and TakeBox keep its order, on which HasBox's
// binary search and the member-wise equality of boards rely. ReplayMoves, MovesForPushes and
// PushesOfMoves play on their own copy, changed by ApplyPush for a push, so the caller's board
// stays at its start. Neighbour arithmetic needs the wall frame that EmptyBoard lays, which keeps
// a step from any inner cell within the arrays.
void TakeBox(Board& board, int cell) {
    // The box must be on `cell`: lower_bound gives the first box not below it, so for an absent
    // one the next box would go instead.
    board.boxes.erase(std::lower_bound(board.boxes.begin(), board.boxes.end(), cell));
}

}  // namespace

Board EmptyBoard() {
    Board board;
    for (int cell = 0; cell < kGridCells; cell++) {
        // With a stride of 22, cell 21 has x = 20 and cell 22 has x = -1, both frame; cell 23 is x
        // = 0, y = 0, the first floor cell.
        board.wall[cell] = CellX(cell) < 0 || CellY(cell) < 0 || CellX(cell) >= kBoardSize ||
                           CellY(cell) >= kBoardSize;
    }
    return board;
}

void PutBox(Board& board, int cell) {
    board.boxes.insert(std::lower_bound(board.boxes.begin(), board.boxes.end(), cell), cell);
}

int DirectionOf(char letter) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast first.
    return MoveIndexOf(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
}

bool Board::HasBox(int cell) const {
    return std::binary_search(boxes.begin(), boxes.end(), cell);
}

int Board::GoalCount() const {
    return static_cast<int>(std::count(goal.begin(), goal.end(), true));
}

bool Board::Solved() const {
    // Looks for a goal without a box, so a board with no goals counts as solved.
    for (int cell = 0; cell < kGridCells; cell++) {
        if (goal[cell] && !HasBox(cell)) return false;
    }
    return true;
}

std::string PuzzleProblem(const Board& board) {
    const int boxes = static_cast<int>(board.boxes.size()), goals = board.GoalCount();
    if (boxes == 0) return "has no box";
    if (boxes != goals) {
        const auto count = [](int n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        return "has " + count(boxes, "box", "boxes") + " and " + count(goals, "goal", "goals");
    }
    // The counts are equal and above zero by now, so there is a goal for Solved to test.
    if (board.Solved()) return "has every box on a goal already";
    return "";
}

std::optional<Board> BoardFromLevelText(std::string_view text) {
    // Checked first because LevelTextCells gets a bare pointer, without the length.
    if (!LevelTextProblem(text).empty()) return std::nullopt;
    const LevelCells cells = LevelTextCells(text.data());
    Board board = EmptyBoard();
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            const int cell = CellAt(x, y);
            switch (cells[CellIndex(x, y)]) {
                case CELL_BLANK:
                    break;
                case CELL_CHUNK:
                    board.wall[cell] = true;
                    break;
                case CELL_PLAYER:
                    board.player = cell;
                    break;
                case CELL_BOX:
                    PutBox(board, cell);
                    break;
                case CELL_END:
                    board.goal[cell] = true;
                    break;
            }
        }
    }
    return board;
}

std::optional<std::string> LevelTextFromBoard(const Board& board) {
    LevelCells cells{};
    for (int x = 0; x < kBoardSize; x++) {
        for (int y = 0; y < kBoardSize; y++) {
            const int cell = CellAt(x, y);
            const bool box = board.HasBox(cell);
            if ((box || cell == board.player) && board.goal[cell]) return std::nullopt;
            CellCode& code = cells[CellIndex(x, y)];
            if (board.wall[cell])
                code = CELL_CHUNK;
            else if (cell == board.player)
                code = CELL_PLAYER;
            else if (box)
                code = CELL_BOX;
            else if (board.goal[cell])
                code = CELL_END;
        }
    }
    return LevelTextOf(cells);
}

Replay ReplayMoves(Board board, std::string_view moves) {
    Replay replay;
    for (size_t i = 0; i < moves.size(); i++) {
        const int direction = DirectionOf(moves[i]);
        if (direction < 0) {
            replay.outcome = Replay::Outcome::BadLetter;
            return replay;
        }
        const int step = kStep[direction];
        const int next = board.player + step;
        if (board.wall[next]) {
            replay.outcome = Replay::Outcome::Blocked;
            return replay;
        }
        if (board.HasBox(next)) {
            // `next` holds a box and is no wall, so it lies inside the frame and `beyond` is at
            // worst a frame cell.
            const int beyond = next + step;
            if (board.wall[beyond] || board.HasBox(beyond)) {
                replay.outcome = Replay::Outcome::Blocked;
                return replay;
            }
            ApplyPush(board, {next, direction});
        } else {
            board.player = next;
        }
        // Tested after each move, so an empty sequence is Unsolved even on a solved board. If the
        // fifth of six moves covers the last goal, i + 1 is 5, not 6, and the outcome is
        // SolvedEarly.
        if (board.Solved()) {
            replay.outcome =
                i + 1 == moves.size() ? Replay::Outcome::Solved : Replay::Outcome::SolvedEarly;
            return replay;
        }
    }
    replay.outcome = Replay::Outcome::Unsolved;
    return replay;
}

void ApplyPush(Board& board, Push push) {
    // Taken out and put back rather than overwritten, as a push can change the order: with boxes
    // 45 and 50, moving 45 by a row of 22 gives 50, 67.
    TakeBox(board, push.from);
    PutBox(board, push.from + kStep[push.direction]);
    board.player = push.from;
}

std::optional<std::string> MovesForPushes(Board board, const std::vector<Push>& pushes) {
    std::string moves;
    for (const Push& push : pushes) {
        // The player pushes from the opposite side: for a box on 50 and a step of +1, it stands on
        // 49 and the target is 51.
        const int stand = push.from - kStep[push.direction];
        const int target = push.from + kStep[push.direction];
        if (!board.HasBox(push.from) || board.wall[target] || board.HasBox(target))
            return std::nullopt;
        // Also refuses a stand that is a wall or a box. When the player is already there the walk
        // is empty, so pushes in a straight line add one letter each.
        const std::optional<std::string> walk = WalkPath(board, stand);
        if (!walk) return std::nullopt;
        moves += *walk;
        moves += kMoveLetters[push.direction];
        ApplyPush(board, push);
    }
    return moves;
}

std::vector<Push> PushesOfMoves(Board board, std::string_view moves) {
    std::vector<Push> pushes;
    for (char letter : moves) {
        const int direction = DirectionOf(letter);
        // An unknown letter ends the reading, and the pushes found before it are still returned.
        if (direction < 0) break;
        const int next = board.player + kStep[direction];
        if (board.HasBox(next)) {
            pushes.push_back({next, direction});
            ApplyPush(board, pushes.back());
        } else if (!board.wall[next]) {
            board.player = next;
        }
    }
    return pushes;
}

Obstacles ObstaclesOf(const Board& board) {
    Obstacles blocked = board.wall;
    for (int cell : board.boxes) blocked[cell] = true;
    return blocked;
}

// Breadth-first search in which `distance` also marks visited cells, so each cell is queued at
// most once and the fixed queue cannot overflow. `from` itself is not tested against `blocked`,
// and the frame must be blocked to keep `next` in range.
void WalkDistances(const Obstacles& blocked, int from, std::array<int, kGridCells>& distance) {
    distance.fill(-1);
    std::array<int, kGridCells> queue;
    int head = 0, tail = 0;
    distance[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        const int cell = queue[head++];
        for (int step : kStep) {
            const int next = cell + step;
            if (distance[next] >= 0 || blocked[next]) continue;
            distance[next] = distance[cell] + 1;
            queue[tail++] = next;
        }
    }
}

void WalkDistances(const Board& board, int from, std::array<int, kGridCells>& distance) {
    WalkDistances(ObstaclesOf(board), from, distance);
}

std::optional<std::string> WalkPath(const Board& board, int to) {
    // The search below starts at `to` without testing it, so a wall or box there has to be refused
    // here.
    if (board.wall[to] || board.HasBox(to)) return std::nullopt;
    // Distances from the goal of the walk, so that the path is read off forwards.
    std::array<int, kGridCells> distance;
    WalkDistances(board, to, distance);
    if (distance[board.player] < 0) return std::nullopt;
    std::string path;
    for (int cell = board.player; cell != to;) {
        for (int direction = 0; direction < 4; direction++) {
            const int next = cell + kStep[direction];
            // Some neighbour is always one step nearer, so from distance 3 the path takes three
            // letters, through 2 and 1 to 0. Obstacles hold -1 and never match, since
            // distance[cell] is at least 1 until `to` is reached.
            if (distance[next] == distance[cell] - 1) {
                path += kMoveLetters[direction];
                cell = next;
                break;
            }
        }
    }
    return path;
}

}  // namespace solver

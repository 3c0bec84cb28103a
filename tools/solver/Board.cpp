// Reading and writing level texts, replaying moves, and the player's walks.
#include "Board.h"

#include <algorithm>

#include "Notation.h"

namespace solver {

namespace {

// Rows start 27 characters apart, 20 digits and 7 characters between; nothing follows the last
// row, so a text has 20 * 20 + 19 * 7 = 533 characters.
constexpr int kLevelRowStride = 27;
constexpr int kLevelTextLength = kSide * kSide + (kSide - 1) * 7;

// Inserting at the lower bound keeps the boxes sorted, which the binary search in HasBox and the
// comparison of whole boards rely on.
void PutBox(Board& board, int cell) {
    board.boxes.insert(std::lower_bound(board.boxes.begin(), board.boxes.end(), cell), cell);
}

// The cell must hold a box: lower_bound would otherwise give the next higher box, or the end, and
// erase would act on that.
void TakeBox(Board& board, int cell) {
    board.boxes.erase(std::lower_bound(board.boxes.begin(), board.boxes.end(), cell));
}

}  // namespace

int DirectionOf(char letter) {
    switch (letter) {
        case 'u':
        case 'U':
            return 0;
        case 'd':
        case 'D':
            return 1;
        case 'l':
        case 'L':
            return 2;
        case 'r':
        case 'R':
            return 3;
        default:
            return -1;
    }
}

bool Board::HasBox(int cell) const {
    return std::binary_search(boxes.begin(), boxes.end(), cell);
}

int Board::GoalCount() const {
    return static_cast<int>(std::count(goal.begin(), goal.end(), true));
}

// Looks at goals, not boxes, so spare boxes off the goals don't matter and a board without goals
// counts as solved.
bool Board::Solved() const {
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
    // The counts are equal by now, so every goal being covered also means that every box is on
    // one.
    if (board.Solved()) return "has every box on a goal already";
    return "";
}

std::optional<Board> BoardFromLevelText(std::string_view text) {
    // With the length fixed, the highest index read below, 27 * 19 + 19 = 532, is still inside the
    // text. The characters between the rows are not checked.
    if (text.size() != static_cast<size_t>(kLevelTextLength)) return std::nullopt;
    // The digits are the plain-text notation's signs in another spelling.
    static constexpr std::string_view kSigns = " #@$.";
    std::vector<std::string> rows(kSide, std::string(kSide, ' '));
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            const char digit = text[kLevelRowStride * y + x];
            if (digit < '0' || digit > '4') return std::nullopt;
            rows[y][x] = kSigns[digit - '0'];
        }
    }
    return BoardFromRows(rows);
}

std::optional<std::string> LevelTextFromBoard(const Board& board) {
    // The digits overwrite only their own places, so the tabs stay as the 7 characters between
    // rows.
    std::string text(kLevelTextLength, '\t');
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            const int cell = CellAt(x, y);
            const bool box = board.HasBox(cell);
            if ((box || cell == board.player) && board.goal[cell]) return std::nullopt;
            char digit = '0';
            if (board.wall[cell])
                digit = '1';
            else if (cell == board.player)
                digit = '2';
            else if (box)
                digit = '3';
            else if (board.goal[cell])
                digit = '4';
            text[kLevelRowStride * y + x] = digit;
        }
    }
    return text;
}

// Plays the moves on its own copy of the board and stops at the first one that decides the
// outcome. Solved is tested only after a move, so an empty sequence gives Unsolved even on a
// solved board.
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
            // A box stands inside the wall frame, so the cell beyond it is at worst on the frame
            // and still a valid index.
            const int beyond = next + step;
            if (board.wall[beyond] || board.HasBox(beyond)) {
                replay.outcome = Replay::Outcome::Blocked;
                return replay;
            }
            ApplyPush(board, {next, direction});
        } else {
            board.player = next;
        }
        // If the fifth of seven letters covers the last goal, the outcome is SolvedEarly and the
        // last two letters are never read, not even to find a bad one.
        if (board.Solved()) {
            replay.outcome =
                i + 1 == moves.size() ? Replay::Outcome::Solved : Replay::Outcome::SolvedEarly;
            return replay;
        }
    }
    replay.outcome = Replay::Outcome::Unsolved;
    return replay;
}

// Does not check the push: a box must be on the starting cell, and callers make sure that the
// target is free.
void ApplyPush(Board& board, Push push) {
    TakeBox(board, push.from);
    PutBox(board, push.from + kStep[push.direction]);
    board.player = push.from;
}

std::optional<std::string> MovesForPushes(Board board, const std::vector<Push>& pushes) {
    std::string moves;
    for (const Push& push : pushes) {
        // The player pushes from the side opposite the target: to push a box on cell 100 right, it
        // stands on 99 and the box goes to 101.
        const int stand = push.from - kStep[push.direction];
        const int target = push.from + kStep[push.direction];
        if (!board.HasBox(push.from) || board.wall[target] || board.HasBox(target))
            return std::nullopt;
        // The walk is found on the board as the earlier pushes left it. It is an empty string, not
        // an empty optional, when the player already stands there.
        const std::optional<std::string> walk = WalkPath(board, stand);
        if (!walk) return std::nullopt;
        moves += *walk;
        moves += kMoveLetter[push.direction];
        ApplyPush(board, push);
    }
    return moves;
}

std::vector<Push> PushesOfMoves(Board board, std::string_view moves) {
    std::vector<Push> pushes;
    for (char letter : moves) {
        const int direction = DirectionOf(letter);
        // An unknown letter ends the reading, and the pushes found so far are returned.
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

// Breadth-first search. A cell gets its distance when it is queued, and -1 marks those not yet
// seen, so each enters the queue at most once and the fixed array is large enough. The blocked
// frame keeps the neighbours' indices valid.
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
    // WalkDistances does not test its starting cell, so a blocked destination has to be refused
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
            // Each step goes to a neighbour one closer, such as 3, 2, 1, 0. Before the end the
            // distance is at least 1, so the value sought is never the -1 of an unreachable cell.
            // Among equal neighbours the first in kStep order wins.
            if (distance[next] == distance[cell] - 1) {
                path += kMoveLetter[direction];
                cell = next;
                break;
            }
        }
    }
    return path;
}

}  // namespace solver

// A board as the solver sees it: walls, goals, boxes and the player on a grid framed by walls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VornLevelText.h"

namespace solver {

// The 20 x 20 cells of a level sit inside a one-cell frame of walls, so that every neighbour of
// a level cell is a valid index and nothing walks off the grid.
constexpr int kStride = kBoardSize + 2;
constexpr int kGridCells = kStride * kStride;

// 0 <= x, y < kBoardSize.
constexpr int CellAt(int x, int y) {
    return (y + 1) * kStride + (x + 1);
}
constexpr int CellX(int cell) {
    return cell % kStride - 1;
}
constexpr int CellY(int cell) {
    return cell / kStride - 1;
}

// Directions in the order of the game's move letters (kMoveSteps), as steps on this grid.
constexpr std::array<int, 4> kStep = MoveStepsOnGrid(kStride);
// The index of a move letter in kStep, either case (the notation's pushes are upper case), or -1.
int DirectionOf(char letter);

struct Board {
    std::array<bool, kGridCells> wall{};
    std::array<bool, kGridCells> goal{};
    std::vector<int> boxes;  // cells, kept sorted
    int player = -1;

    bool operator==(const Board&) const = default;
    bool HasBox(int cell) const;
    int GoalCount() const;
    // Every goal holds a box.
    bool Solved() const;
};

// A board of floor framed by walls, with no goal, box or player: where a reader of a level starts.
Board EmptyBoard();
// Puts a box on `cell`, which holds none, keeping the boxes sorted.
void PutBox(Board& board, int cell);

// What keeps the board from being a puzzle, as the end of a sentence about it ("has no box"):
// no box, not as many boxes as goals, or every box on a goal from the start; empty when it is
// one. The game's own levels are puzzles: each has as many boxes as goals and none on a goal.
std::string PuzzleProblem(const Board& board);

// Reads a level text of the game's table. Empty when it is no level text with one player.
std::optional<Board> BoardFromLevelText(std::string_view text);
// The digit text of a board; empty when the board has a box or the player on a goal, which the
// digits cannot draw.
std::optional<std::string> LevelTextFromBoard(const Board& board);

// How a sequence of moves plays out from a board's start.
struct Replay {
    enum class Outcome {
        Solved,       // the last move covered the last goal
        Unsolved,     // every move was made, some goal is still empty
        SolvedEarly,  // every goal held a box before the last move
        Blocked,      // a move ran into a wall or an immovable box
        BadLetter,    // a character other than u, d, l, r
    };
    Outcome outcome = Outcome::Unsolved;
};
Replay ReplayMoves(Board board, std::string_view moves);
inline bool IsValidSolution(const Board& board, std::string_view moves) {
    return ReplayMoves(board, moves).outcome == Replay::Outcome::Solved;
}

// One push: the box on cell `from` moves one cell in direction `direction` (an index of kStep).
struct Push {
    int from;
    int direction;
    bool operator==(const Push&) const = default;
};
// Applies a push the rules allow, moving the box and putting the player where the box was.
void ApplyPush(Board& board, Push push);
// The moves that make `pushes` in order from the board's start, walking by shortest paths in
// between; empty when some push cannot be made.
std::optional<std::string> MovesForPushes(Board board, const std::vector<Push>& pushes);
// The pushes a sequence of moves makes, in order; it assumes the moves replay without a block.
std::vector<Push> PushesOfMoves(Board board, std::string_view moves);

// The cells a walk cannot enter, one flag per cell: the board's walls and boxes.
using Obstacles = std::array<bool, kGridCells>;
Obstacles ObstaclesOf(const Board& board);

// The cells the player can reach from `from` without crossing an obstacle; `distance` gets the
// number of steps to each, -1 where unreachable.
void WalkDistances(const Obstacles& blocked, int from, std::array<int, kGridCells>& distance);
// The same among the board's walls and boxes.
void WalkDistances(const Board& board, int from, std::array<int, kGridCells>& distance);
// A shortest walk from the player's cell to `to` as move letters, not crossing boxes; empty
// optional when `to` cannot be reached.
std::optional<std::string> WalkPath(const Board& board, int to);

}  // namespace solver

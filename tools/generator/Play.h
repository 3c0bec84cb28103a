// The rules of play on the generator's board: moves, replaying a solution, and the greedy player.
#pragma once

#include <string>
#include <string_view>

#include "Level.h"

namespace gen {

// A move steps the player onto a free cell, or pushes the box there one cell on when the cell
// beyond is free; otherwise nothing moves. Returns whether the player moved, and sets `pushed`.
bool ApplyMove(const CellSet& wall, CellSet& box, Cell& player, int direction, bool& pushed);

struct ReplayResult {
    std::string error;  // empty when the moves solve the level exactly on their last move
    int moves = 0;
    int pushes = 0;
    // Maximal runs of pushes of one box in one direction, walks between them aside.
    int boxLines = 0;
    // Times a box was left for another and taken up again later: maximal runs of pushes of one
    // box, less the number of boxes pushed.
    int returns = 0;
};

// Plays `moves` (letters u, d, l, r) from the level's start. A blocked move, a letter that is not
// a move, or every goal filled before the last move is an error.
ReplayResult Replay(const Level& level, std::string_view moves);

// The greedy player: repeatedly pushes, among the boxes not on a goal, the one with the shortest
// push path to a free goal (other boxes standing still) to that goal, until no box can reach one.
// `variant` (0 <= variant < kGreedyVariants) picks how ties are broken. Returns whether every goal
// ends up filled.
constexpr int kGreedyVariants = 4;
bool GreedySolves(const Level& level, int variant);

}  // namespace gen

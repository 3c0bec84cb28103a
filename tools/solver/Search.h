// The solver: a push-by-push search over box positions, within a time and state budget.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Board.h"

namespace solver {

enum class SearchMode {
    // Weighted A* on the matching bound, guided by the packing order: finds a solution quickly,
    // with no promise about its length.
    Fast,
    // The same backwards: from the solved position, boxes pulled towards their start cells,
    // which empties a crowded goal area in a few easy steps where filling it takes many.
    Backward,
    // A* on the matching bound, with the player's own cell in each state: the first solution
    // found has the fewest pushes, and the fewest moves among those.
    Optimal,
    // A* backwards on the matching bound: the first solution found has the fewest pushes; its
    // moves are not minimised. Far fewer positions than Optimal, so it reaches further.
    FewestPushes,
};

struct SearchBudget {
    // > 0. Infinity leaves only the states to bound the search, so that what it finds is the
    // same on every machine and under any load.
    double seconds = 10;
    std::size_t maxStates = 2000000;  // positions stored, > 0
};

struct SearchResult {
    enum class Stop { Solved, NoSolution, OutOfTime, OutOfStates };
    Stop stop = Stop::NoSolution;
    // Whether the solution is proven push-optimal (Optimal and FewestPushes), and whether also
    // move-optimal among those (Optimal).
    bool optimal = false;
    bool movesOptimal = false;
    std::vector<Push> pushes;
    std::string moves;
    std::size_t expanded = 0;  // positions whose pushes were generated
    std::size_t stored = 0;    // distinct positions kept
    double seconds = 0;

    bool Solved() const { return stop == Stop::Solved; }
};

// Solves a board with as many boxes as goals; a board with fewer boxes than goals has no
// solution, one with more is not supported and reports no solution either.
SearchResult Solve(const Board& board, SearchMode mode, const SearchBudget& budget);

// The solver's quick way to some solution: backwards first, which empties goal areas easily,
// then forwards with what is left of the budget, in time and in positions. The effort figures
// (expanded, stored, seconds) count both searches.
SearchResult SolveFast(const Board& board, const SearchBudget& budget);

// The solver's way to its strongest solution (fewest pushes, then fewest moves): SolveFast on a
// quarter of the budget, then FewestPushes on half of what is left, then Optimal on the rest.
// Returns the strongest solution found, and the effort of all the searches.
SearchResult SolveThoroughly(const Board& board, const SearchBudget& budget);

const char* StopName(SearchResult::Stop stop);

}  // namespace solver

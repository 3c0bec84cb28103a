// The matching bound and the optimal search against a brute-force search of every move, on tiny
// boards; the fast modes' solutions replay; boards without a solution are found out.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <queue>

#include "LowerBound.h"
#include "Search.h"
#include "TinyBoard.h"

namespace {

using solver::Board;

// The defaulted comparison goes through the fields in order, so pushes decide and moves only break
// ties: {2, 9} is less than {3, 1}. Swapping the two fields would make the brute-force search
// minimise moves first.
struct Cost {
    int pushes, moves;
    auto operator<=>(const Cost&) const = default;
};

// The fewest pushes, and the fewest moves among those, by Dijkstra's algorithm over every
// position of player and boxes, one move at a time; empty when the board cannot be solved.
std::optional<Cost> BruteForceOptimum(const Board& start) {
    using Position = std::vector<int>;  // the player, then the sorted boxes
    // The boxes are copied in the order the board holds them, without sorting here, so two equal
    // positions share a key only if the board keeps its boxes sorted.
    const auto positionOf = [](const Board& board) {
        Position position{board.player};
        position.insert(position.end(), board.boxes.begin(), board.boxes.end());
        return position;
    };
    // The cheapest cost found so far for each position, which may still drop while the position
    // waits in the queue.
    std::map<Position, Cost> best;
    using Entry = std::pair<Cost, Position>;
    // std::greater puts the lowest cost on top, where the default order would give the highest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[positionOf(start)] = {0, 0};
    open.push({{0, 0}, positionOf(start)});
    Board board = start;
    while (!open.empty()) {
        const auto [cost, position] = open.top();
        open.pop();
        // A queued entry cannot be lowered in place, so a position reached more cheaply is queued
        // again; the older, dearer entry is dropped here.
        if (best[position] < cost) continue;
        // Only the player and boxes are put back, since walls and goals stay as they were in the
        // start board.
        board.player = position[0];
        board.boxes.assign(position.begin() + 1, position.end());
        // Tested when a position leaves the queue, not when it is found: only then is no cheaper
        // way to a solved position left waiting.
        if (board.Solved()) return cost;
        for (int direction = 0; direction < 4; direction++) {
            const int step = solver::kStep[direction];
            Board next = board;
            // Each step adds a move, so costs strictly grow along a path, as Dijkstra's algorithm
            // needs to trust the first solved position it takes out.
            Cost nextCost{cost.pushes, cost.moves + 1};
            // Cells are looked up without a range check, so the board must be closed in by walls.
            if (board.wall[board.player + step]) continue;
            if (board.HasBox(board.player + step)) {
                const int beyond = board.player + 2 * step;
                if (board.wall[beyond] || board.HasBox(beyond)) continue;
                // The push names the box by its cell before it moves. This branch leaves the
                // player to ApplyPush as well; only a plain step sets the player directly.
                solver::ApplyPush(next, {board.player + step, direction});
                nextCost.pushes++;
            } else {
                next.player += step;
            }
            const Position nextPosition = positionOf(next);
            const auto known = best.find(nextPosition);
            // An equal cost is skipped too, so a position is queued again only for a real gain.
            if (known != best.end() && known->second <= nextCost) continue;
            best[nextPosition] = nextCost;
            open.push({nextCost, nextPosition});
        }
    }
    // The positions are finite in number, so an empty queue means that every reachable one was
    // tried.
    return std::nullopt;
}

struct TinyCase {
    const char* what;
    std::vector<std::string> rows;
};

// Each board must have a solution and be small enough for brute force. The order matters as well:
// StopsAtTheStateBudget takes entry 4 and counts on its three boxes.
const TinyCase kSolvable[] = {
    {"one push", {"#####", "#@$.#", "#####"}},
    {"two boxes, two goals in a row", {"#######", "#     #", "# $$  #", "#@ ..##", "#######"}},
    {"boxes on both sides of the player",
     {"  ####  ", "###  ###", "#  $ $ #", "# .@.  #", "########"}},
    {"the box must go round a wall",
     {"#######", "#.    #", "## # ##", "#  $  #", "#   @ #", "#######"}},
    {"three boxes in a small room", {"#######", "#.  . #", "# $$$ #", "#@ .  #", "#######"}},
    {"a goal that splits the corridor", {"######", "#@$. #", "######"}},
    {"the player ends in the second of two areas",
     {"#######", "# .#@ #", "#.$   #", "#$ # ##", "#     #", "#######"}},
    {"weighted searches take a longer way",
     {"#######", "# ..  #", "# $  ##", "##  $ #", "## #@ #", "##  $.#", "#    ##", "#######"}},
    {"a goal behind a box", {"#######", "##  . #", "# $$ ##", "# @ . #", "#######"}},
};

// A bound above the true optimum could make an optimal search discard the best solution, so the
// bound of the starting boxes may equal the optimum but not pass it.
TEST(MatchingBound, NeverExceedsTheFewestPushes) {
    for (const TinyCase& c : kSolvable) {
        SCOPED_TRACE(c.what);
        const Board board = TinyBoard(c.rows);
        const std::optional<Cost> optimum = BruteForceOptimum(board);
        ASSERT_TRUE(optimum.has_value());
        const solver::Maze maze(board);
        EXPECT_LE(solver::PushBound(maze).Reset(board.boxes), optimum->pushes);
    }
}

// The cheapest choice of a distinct column per row, trying every permutation.
long CheapestByPermutations(const std::vector<int>& cost, int rows, int columns) {
    // Starts in ascending order, because std::next_permutation stops after the last ordering and
    // would miss those before a later start. Only the first `rows` entries are used, so rows must
    // not exceed columns.
    std::vector<int> choice(columns);
    for (int j = 0; j < columns; j++) choice[j] = j;
    // -1 stands for no total yet, which works because the costs are never negative.
    long best = -1;
    do {
        long total = 0;
        for (int i = 0; i < rows; i++) total += cost[i * columns + choice[i]];
        if (best < 0 || total < best) best = total;
    } while (std::next_permutation(choice.begin(), choice.end()));
    return best;
}

TEST(MatchingBound, AssignmentMatchesEveryPermutationTried) {
    // Random cost matrices, rows <= columns; square ones then have a column changed, as a push
    // changes one box's distances.
    std::srand(7);
    for (int trial = 0; trial < 300; trial++) {
        SCOPED_TRACE(trial);
        // Rows run from 1 to 6 with 0 to 2 spare columns: trial 13 gives 2 rows and 2 + 2 = 4
        // columns. The 18 shapes repeat through the trials.
        const int rows = 1 + trial % 6, columns = rows + (trial / 6) % 3;
        std::vector<int> cost(rows * columns);
        for (int& entry : cost) entry = std::rand() % 20;
        solver::Assignment assignment;
        assignment.Solve(cost, rows, columns);
        EXPECT_EQ(assignment.Total(), CheapestByPermutations(cost, rows, columns));
        if (rows != columns) continue;
        const int column = std::rand() % columns;
        std::vector<int> changed(rows);
        for (int i = 0; i < rows; i++) {
            changed[i] = std::rand() % 20;
            // The full matrix is kept in step for the permutation check, while the assignment is
            // handed only the new column.
            cost[i * columns + column] = changed[i];
        }
        assignment.ChangeColumn(column, changed);
        EXPECT_EQ(assignment.Total(), CheapestByPermutations(cost, rows, columns));
    }
}

TEST(Search, OptimalModesFindTheFewestPushes) {
    for (const TinyCase& c : kSolvable) {
        SCOPED_TRACE(c.what);
        const Board board = TinyBoard(c.rows);
        const std::optional<Cost> optimum = BruteForceOptimum(board);
        ASSERT_TRUE(optimum.has_value());
        // Forwards, with the player's own cell, the fewest moves among them too.
        const solver::SearchResult forward = solver::Solve(board, solver::SearchMode::Optimal, {});
        ASSERT_TRUE(forward.Solved());
        EXPECT_TRUE(forward.optimal && forward.movesOptimal);
        EXPECT_TRUE(solver::IsValidSolution(board, forward.moves)) << forward.moves;
        EXPECT_EQ(static_cast<int>(forward.pushes.size()), optimum->pushes);
        EXPECT_EQ(static_cast<int>(forward.moves.size()), optimum->moves);

        // This mode is held to the fewest pushes only, so its number of moves is not compared.
        const solver::SearchResult backward =
            solver::Solve(board, solver::SearchMode::FewestPushes, {});
        ASSERT_TRUE(backward.Solved());
        EXPECT_TRUE(backward.optimal);
        EXPECT_TRUE(solver::IsValidSolution(board, backward.moves)) << backward.moves;
        EXPECT_EQ(static_cast<int>(backward.pushes.size()), optimum->pushes);

        // All the searches in turn, on a budget of positions alone, end with the optimum.
        const solver::SearchResult thorough = solver::SolveThoroughly(
            board, {.seconds = std::numeric_limits<double>::infinity(), .maxStates = 100000});
        ASSERT_TRUE(thorough.Solved());
        EXPECT_TRUE(thorough.movesOptimal);
        EXPECT_TRUE(solver::IsValidSolution(board, thorough.moves)) << thorough.moves;
        EXPECT_EQ(static_cast<int>(thorough.pushes.size()), optimum->pushes);
        EXPECT_EQ(static_cast<int>(thorough.moves.size()), optimum->moves);
    }
}

// Length is not compared with the optimum, since these modes may return a longer solution.
TEST(Search, FastModesFindSolutionsThatReplay) {
    for (const TinyCase& c : kSolvable) {
        for (const solver::SearchMode mode :
             {solver::SearchMode::Fast, solver::SearchMode::Backward}) {
            SCOPED_TRACE(std::string(c.what) +
                         (mode == solver::SearchMode::Fast ? ", forwards" : ", backwards"));
            const Board board = TinyBoard(c.rows);
            const solver::SearchResult result = solver::Solve(board, mode, {});
            ASSERT_TRUE(result.Solved());
            EXPECT_TRUE(solver::IsValidSolution(board, result.moves)) << result.moves;
        }
    }
}

TEST(Search, BoardsWithoutSolutionRunOutOfPositions) {
    const TinyCase cases[] = {
        {"a box in a corner", {"#####", "#$  #", "# @.#", "#####"}},
        {"two boxes for one goal bay", {"#######", "#@$ $ #", "##.####", "##.####", "#######"}},
        {"more goals than boxes", {"######", "#@$..#", "######"}},
    };
    for (const TinyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = TinyBoard(c.rows);
        // Brute force first confirms that the board has no solution, so the solver is not judged
        // on a wrong example.
        ASSERT_FALSE(BruteForceOptimum(board).has_value());
        for (const solver::SearchMode mode :
             {solver::SearchMode::Fast, solver::SearchMode::Optimal}) {
            // The stop reason tells a search that ran out of positions from one that ran out of
            // budget.
            EXPECT_EQ(solver::Solve(board, mode, {}).stop, solver::SearchResult::Stop::NoSolution);
        }
    }
}

TEST(Search, StopsAtTheStateBudget) {
    const Board board = TinyBoard(kSolvable[4].rows);
    const solver::SearchResult result =
        solver::Solve(board, solver::SearchMode::Optimal, {.seconds = 10, .maxStates = 5});
    EXPECT_EQ(result.stop, solver::SearchResult::Stop::OutOfStates);
    // The count may pass the budget by one position's pushes: 3 boxes in 4 directions, so at most
    // 5 + 12 = 17.
    EXPECT_LE(result.stored, 5u + 4 * 3);
}

}  // namespace

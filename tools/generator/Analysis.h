// Figures of a level and the checks every built-in level must pass.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"
#include "Level.h"
#include "LevelOutlines.h"
#include "Search.h"
#include "SolutionStats.h"

namespace gen {

// The cells the player reaches through non-wall cells, boxes and goals included.
CellSet PlayerRegion(const Level& level);

// The region's cells that are not goals and whose eight neighbours are all in the region: open
// hall rather than corridor.
CellSet OpenCells(const CellSet& region, const CellSet& goal);
// Among the region's cells that are not goals, the share (0 to 1) of open cells.
double Openness(const CellSet& region, const CellSet& goal);

// The number of side-to-side joined blocks the goals form.
int GoalBlocks(const CellSet& goal);

// Wall cells whose four side neighbours hold no wall: pillars standing alone in the floor.
int LonePillars(const CellSet& wall);
// The sizes of the wall pieces (cells joined side to side) that do not meet the outside of the
// map, largest first: islands standing in the floor rather than walls grown from the outline.
// Cell (0, 0) lies outside, as in every map of the table.
std::vector<int> Islands(const CellSet& wall);

// The share (0 to 1) of the player's region that `moves` never use: cells the player never
// steps on that are neither goals nor boxes at the start. Every cell a box is pushed onto is
// one the player steps on next, unless it is the box's last, a goal, so these are the cells that
// neither the player nor a box enters. `moves` solve the level.
double UnusedFloor(const Level& level, std::string_view moves);

// How alike two maps' walls and goals are, 0 to 1, under the best of the eight ways of turning
// and mirroring one onto the other (1: the same map, or a mirror or rotation of it).
double Likeness(const Level& a, const Level& b);
// No two built-in maps are more alike than this.
constexpr double kMaxLikeness = 0.48;

// Spearman's rank correlation of `values` with their positions 1, 2, ...: 1 when they rise
// throughout, -1 when they fall; tied values share their average rank. values.size() >= 2.
double RankCorrelation(const std::vector<double>& values);

// The solver's board of a level, which has no box or player on a goal (as the table draws none).
solver::Board BoardOf(const Level& level);

// How hard the solver tries for a level's own solution. Its budgets are counts of positions,
// never time, so that a level is judged the same on every machine and the generator's output
// depends on its seed alone.
enum class Effort {
    kQuick,     // SolveFast on kQuickStates: a first look, to pass over hopeless draws cheaply
    kThorough,  // SolveThoroughly on kThoroughStates: how the table is judged
};
constexpr std::size_t kQuickStates = 30000, kThoroughStates = 4 * kQuickStates;

// What the per-level report shows of a level, judged by its best known solution.
struct Figures {
    int goals = 0;
    int walls = 0;
    int region = 0;
    double openness = 0;
    int goalBlocks = 0;
    int lonePillars = 0;
    std::vector<int> islands;  // sizes, largest first
    bool greedySolves = false;
    // The best known solution: the strongest of the one offered, the solver's and the greedy
    // player's; where it comes from, its moves and figures.
    const char* source = "none";
    std::string solution;
    solver::SolutionStats best;
    double unusedFloor = 0;     // of the best known solution, see UnusedFloor
    bool searchSolved = false;  // whether the solver found a solution of its own
    // Whether the solver proved that no solution takes fewer pushes, and none with as many
    // takes fewer moves, than the best known.
    bool fewestPushes = false, fewestMoves = false;
    std::size_t expanded = 0;  // positions it expanded looking for one
};
// The map's figures, without the greedy player or any solution.
Figures MeasureMap(const Level& level);
bool GreedySolves(const Level& level);
// Every figure, the best known solution found among `offered` (moves that solve the level, from
// `offeredSource`, which must outlive the figures), the solver's and the greedy player's. The
// offered moves are kept unless another solution is stronger.
Figures Judge(const Level& level, std::string_view offered, const char* offeredSource,
              Effort effort);

// The report's column heads, and one level's row.
std::string FiguresHeader();
std::string FiguresRow(int number, const Figures& figures);

// Every rule of the table for one level: one player, as many boxes as goals and as the outline
// says, a closed region holding every box and goal, the drawn area exactly the outline's, the wall
// and region sizes within their bounds. Returns the first rule broken, or an empty string.
std::string CheckLevel(const Level& level, const LevelOutline& outline);

}  // namespace gen

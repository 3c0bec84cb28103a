// Figures of a level and the checks every built-in level must pass.
#pragma once

#include <string>

#include "Level.h"
#include "LevelOutlines.h"
#include "Play.h"

namespace gen {

// The cells the player reaches through non-wall cells, boxes and goals included.
CellSet PlayerRegion(const Level& level);

// Among the region's cells that are not goals, the share (0 to 1) whose eight neighbours are all
// in the region: how much of the floor is open hall rather than corridor.
double Openness(const CellSet& region, const CellSet& goal);

// The number of side-to-side joined blocks the goals form.
int GoalBlocks(const CellSet& goal);

// How alike two maps' walls and goals are, 0 to 1, under the best of the eight ways of turning
// and mirroring one onto the other (1: the same map, or a mirror or rotation of it).
double Likeness(const Level& a, const Level& b);
// No two built-in maps are more alike than this.
constexpr double kMaxLikeness = 0.75;

// What the per-level report shows of a level and its solution.
struct Figures {
    int walls = 0;
    int region = 0;
    double openness = 0;
    int goalBlocks = 0;
    // How many of the ways of breaking the greedy player's ties let it solve the level.
    int greedyWins = 0;
    int moves = 0;
    int pushes = 0;
    double linesPerBox = 0;
    // Box lines + 3 x returns: the changes of box or direction that cost a player thought, and
    // the times the puzzle does not split into one box after another.
    int difficulty = 0;
};
Figures Measure(const Level& level, const ReplayResult& solution);
// One report line, without the level's number.
std::string FiguresLine(const Figures& figures);

// Every rule of the table for one level: one player, as many boxes as goals and as the outline
// says, a closed region holding every box and goal, the drawn area exactly the outline's, the wall
// and region sizes within their bounds. Returns the first rule broken, or an empty string.
std::string CheckLevel(const Level& level, const LevelOutline& outline);

}  // namespace gen

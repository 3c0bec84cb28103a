// Level figures and checks.
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "BestKnown.h"
#include "Greedy.h"
#include "VornView.h"

namespace gen {

// Only the walls are handed to the flood, so boxes do not bound the region. CheckLevel relies on
// this when it asks that every box and goal lie inside it.
CellSet PlayerRegion(const Level& level) {
    return Flood(level.player, level.wall);
}

// A cell is open when the whole 3 x 3 block around it lies in the region. Goals are not counted
// themselves but do serve as neighbours: a walled room of 3 x 3 cells without goals has one open
// cell, its centre, and one of 4 x 3 has two.
CellSet OpenCells(const CellSet& region, const CellSet& goal) {
    CellSet open;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!region[c] || goal[c]) continue;
        bool allIn = true;
        for (int dy = -1; dy <= 1 && allIn; dy++) {
            for (int dx = -1; dx <= 1 && allIn; dx++) {
                // OnBoard has to come first: past a side edge the index would land in the next or
                // previous row, and past the top or bottom outside the set.
                allIn = OnBoard(c, dx, dy) && region[c + dy * kWidth + dx];
            }
        }
        open[c] = allIn;
    }
    return open;
}

// The divisor counts just the cells that OpenCells may choose from, so the result stays within 0
// to 1. A walled 3 x 3 room without goals gives 1 / 9. A region with nothing but goals gives 0
// instead of a division by zero.
double Openness(const CellSet& region, const CellSet& goal) {
    const std::size_t counted = (region & ~goal).count();
    return counted == 0 ? 0.0 : static_cast<double>(OpenCells(region, goal).count()) / counted;
}

int GoalBlocks(const CellSet& goal) {
    return static_cast<int>(Components(goal).size());
}

// Only the four sides count, so two walls that touch at a corner are both lone pillars. A side
// beyond the board, where the neighbour is negative, counts as free of wall.
int LonePillars(const CellSet& wall) {
    int pillars = 0;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!wall[c]) continue;
        bool alone = true;
        for (int d = 0; d < 4 && alone; d++) {
            const Cell n = Neighbour(c, d);
            alone = n < 0 || !wall[n];
        }
        pillars += alone;
    }
    return pillars;
}

// The flood from cell 0 marks the ground outside the map. A piece of wall with a side on that
// ground belongs to the outline and is left out; what remains stands within the map. Inner pieces
// of 1 and 3 cells come back as {3, 1}, largest first.
std::vector<int> Islands(const CellSet& wall) {
    const CellSet outside = Flood(0, wall);
    std::vector<int> sizes;
    for (const std::vector<Cell>& piece : Components(wall)) {
        const bool outline = std::any_of(piece.begin(), piece.end(), [&outside](Cell c) {
            for (int d = 0; d < 4; d++) {
                const Cell n = Neighbour(c, d);
                if (n >= 0 && outside[n]) return true;
            }
            return false;
        });
        if (!outline) sizes.push_back(static_cast<int>(piece.size()));
    }
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
}

// Replays the moves from the level's start and counts the floor the player never steps on. Cells
// that hold a goal or a starting box count as used from the outset. The moves must be a legal
// walk, since each step is taken without a look at walls or boxes. With 20 cells in the region and
// 15 used, the result is 0.25.
double UnusedFloor(const Level& level, std::string_view moves) {
    const CellSet region = PlayerRegion(level);
    CellSet used = level.goal | level.box;
    Cell player = level.player;
    used.set(player);
    for (const char letter : moves) {
        player = Neighbour(player, MoveIndexOf(letter));
        used.set(player);
    }
    return static_cast<double>((region & ~used).count()) / static_cast<double>(region.count());
}

namespace {

// A map's walls (1) and goals (2) cut to its drawn area, row by row.
struct Drawing {
    int width = 0, height = 0;
    // Row by row, width * height entries; 0 stands for anything else, boxes and the player
    // included, so their places have no say in Likeness.
    std::vector<int> cells;
    int At(int x, int y) const { return cells[y * width + x]; }
};

Drawing DrawingOf(const Level& level) {
    // The bounds start inside out, so the first wall found sets all four. Goals do not widen them.
    int left = kWidth, right = -1, top = kWidth, bottom = -1;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!level.wall[c]) continue;
        left = std::min(left, XOf(c));
        right = std::max(right, XOf(c));
        top = std::min(top, YOf(c));
        bottom = std::max(bottom, YOf(c));
    }
    Drawing drawing;
    drawing.width = right - left + 1;
    drawing.height = bottom - top + 1;
    for (int y = top; y <= bottom; y++) {
        for (int x = left; x <= right; x++) {
            const Cell c = gen::At(x, y);
            drawing.cells.push_back(level.wall[c] ? 1 : level.goal[c] ? 2 : 0);
        }
    }
    return drawing;
}

}  // namespace

// The share of marked cells on which the two drawings agree, at the best of the eight turns and
// mirrorings. If 20 cells are marked in either drawing and 15 hold the same mark in both, that
// symmetry scores 0.75. Drawings are never shifted or scaled against each other: when no symmetry
// gives equal sizes, the result is 0.
double Likeness(const Level& a, const Level& b) {
    const Drawing da = DrawingOf(a), db = DrawingOf(b);
    double best = 0;
    for (int symmetry = 0; symmetry < 8; symmetry++) {
        // Bit 0 mirrors x, bit 1 mirrors y and bit 2 swaps the axes. The mirroring is done in b's
        // coordinates, before the swap: with symmetry 5 and a 3 wide and 2 high, cell (0, 2) of b
        // becomes tx 1, ty 2 and is compared with a's cell (2, 1).
        const bool transpose = symmetry & 4, flipX = symmetry & 1, flipY = symmetry & 2;
        const int width = transpose ? da.height : da.width;
        const int height = transpose ? da.width : da.height;
        if (width != db.width || height != db.height) continue;
        int shared = 0, either = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const int tx = flipX ? width - 1 - x : x;
                const int ty = flipY ? height - 1 - y : y;
                const int cellA = transpose ? da.At(ty, tx) : da.At(tx, ty);
                const int cellB = db.At(x, y);
                // Cells empty in both are left out, or large floors alone would make two maps look
                // alike. A wall against a goal counts in `either` but not in `shared`.
                if (cellA == 0 && cellB == 0) continue;
                either++;
                shared += cellA == cellB;
            }
        }
        best = std::max(best, static_cast<double>(shared) / either);
    }
    return best;
}

// Tells how steadily the values rise along the list: 1 when each is above the one before, -1 when
// each is below. Only their order matters, not their size. {3, 5, 5, 9} has the ranks 1, 2.5, 2.5,
// 4 and gives about 0.95.
double RankCorrelation(const std::vector<double>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; i++) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(n);
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        while (last + 1 < n && values[order[last + 1]] == values[order[first]]) last++;
        // Equal values share the mean of the ranks they span: sorted places 1 and 2, counted from
        // 0, both get (1 + 2) / 2.0 + 1 = 2.5. Otherwise the arbitrary order the sort leaves them
        // in would change the result.
        for (std::size_t i = first; i <= last; i++) rank[order[i]] = (first + last) / 2.0 + 1;
        first = last + 1;
    }
    // Pearson's correlation of the ranks with the positions, whose ranks are 1 to n.
    const double mean = (n + 1) / 2.0;
    double both = 0, positions = 0, ranks = 0;
    for (std::size_t i = 0; i < n; i++) {
        both += (i + 1 - mean) * (rank[i] - mean);
        positions += (i + 1 - mean) * (i + 1 - mean);
        ranks += (rank[i] - mean) * (rank[i] - mean);
    }
    // The ranks do not vary when all values are equal or there are fewer than two; that gives 0,
    // not a division by zero.
    return ranks == 0 ? 0 : both / std::sqrt(positions * ranks);
}

solver::Board BoardOf(const Level& level) {
    // Every level the generator makes has a text, which the solver reads as it reads the table.
    return *solver::BoardFromLevelText(LevelText(level));
}

Figures MeasureMap(const Level& level) {
    Figures figures;
    const CellSet region = PlayerRegion(level);
    figures.goals = static_cast<int>(level.goal.count());
    figures.walls = static_cast<int>(level.wall.count());
    figures.region = static_cast<int>(region.count());
    figures.openness = Openness(region, level.goal);
    figures.goalBlocks = GoalBlocks(level.goal);
    figures.lonePillars = LonePillars(level.wall);
    figures.islands = Islands(level.wall);
    return figures;
}

bool GreedySolves(const Level& level) {
    return solver::PlayGreedy(BoardOf(level)).solved;
}

// Offers three solutions to one BestKnown: the caller's, the search's and the greedy player's. The
// figures about the solution are taken only after the last offer, so they all describe the same
// moves.
Figures Judge(const Level& level, std::string_view offered, const char* offeredSource,
              Effort effort) {
    Figures figures = MeasureMap(level);
    const solver::Board board = BoardOf(level);
    solver::BestKnown best(board);
    best.Offer(offeredSource, offered);
    // The number of states alone bounds the search, so the clock does not decide where it stops.
    constexpr double kNoTimeLimit = std::numeric_limits<double>::infinity();
    const solver::SearchResult search =
        effort == Effort::kQuick ? solver::SolveFast(board, {kNoTimeLimit, kQuickStates})
                                 : solver::SolveThoroughly(board, {kNoTimeLimit, kThoroughStates});
    figures.searchSolved = search.Solved() && best.Offer("search", search.moves);
    // The best known is at least as strong as the search's, so what that one proved holds.
    figures.fewestPushes = figures.searchSolved && search.optimal;
    figures.fewestMoves = figures.searchSolved && search.movesOptimal;
    figures.expanded = search.expanded;
    const solver::GreedyResult greedy = solver::PlayGreedy(board);
    figures.greedySolves = greedy.solved;
    if (greedy.solved) best.Offer("greedy", greedy.moves);
    figures.solution = best.Moves();
    figures.best = best.Stats();
    figures.unusedFloor = UnusedFloor(level, figures.solution);
    // The offered moves win ties; when the search or the greedy player found the very same
    // moves, they are named as where the solution comes from.
    figures.source = search.Solved() && search.moves == figures.solution ? "search"
                     : greedy.solved && greedy.moves == figures.solution ? "greedy"
                                                                         : best.Source();
    return figures;
}

namespace {

// Header and rows share this format, so the columns stay aligned; a new column needs an argument
// at the same place in both calls. Every field is a string, which lets the titles pass through it
// too.
constexpr const char* kRowFormat =
    "%5s %5s %5s %6s %6s %6s %7s %7s %6s %6s %6s %5s %9s %7s %9s %10s %-6s %-7s %s\n";

}  // namespace

std::string FiguresHeader() {
    char line[300];
    std::snprintf(line, sizeof line, kRowFormat, "level", "goals", "walls", "region", "open%",
                  "blocks", "pillars", "unused%", "pushes", "moves", "proof", "lines", "lines/box",
                  "returns", "expanded", "difficulty", "greedy", "best", "islands");
    return line;
}

std::string FiguresRow(int number, const Figures& figures) {
    const auto text = [](auto value) { return std::to_string(value); };
    const auto decimal = [](double value, int places) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
        return std::string(buffer);
    };
    const solver::SolutionStats& best = figures.best;
    std::string islands;
    for (const int size : figures.islands) islands += (islands.empty() ? "" : "+") + text(size);
    char line[300];
    // The temporary strings behind these c_str() calls live until the whole call ends. In the
    // proof column fewestMoves is asked first, so a row with both proofs shows "p+m".
    std::snprintf(line, sizeof line, kRowFormat, text(number).c_str(), text(figures.goals).c_str(),
                  text(figures.walls).c_str(), text(figures.region).c_str(),
                  decimal(100 * figures.openness, 1).c_str(), text(figures.goalBlocks).c_str(),
                  text(figures.lonePillars).c_str(), decimal(100 * figures.unusedFloor, 1).c_str(),
                  text(best.pushes).c_str(), text(best.moves).c_str(),
                  figures.fewestMoves    ? "p+m"
                  : figures.fewestPushes ? "p"
                                         : "-",
                  text(best.boxLines).c_str(), decimal(best.AverageLines(), 2).c_str(),
                  text(best.Returns()).c_str(), text(figures.expanded).c_str(),
                  decimal(best.Difficulty(), 2).c_str(), figures.greedySolves ? "solves" : "fails",
                  figures.source, islands.empty() ? "-" : islands.c_str());
    return line;
}

// Returns the first rule broken, or an empty string when all hold. The order matters: the player's
// cell is checked before the region is flooded from it.
std::string CheckLevel(const Level& level, const LevelOutline& outline) {
    const int goals = static_cast<int>(level.goal.count());
    const int boxes = static_cast<int>(level.box.count());
    if (level.player < 0 || level.wall[level.player] || level.box[level.player] ||
        level.goal[level.player]) {
        return "the player does not stand on a free floor cell";
    }
    if ((level.box & (level.wall | level.goal)).any() || (level.wall & level.goal).any()) {
        return "a cell holds two things";
    }
    if (goals != outline.goals || boxes != outline.goals) {
        return std::to_string(boxes) + " boxes and " + std::to_string(goals) + " goals, not " +
               std::to_string(outline.goals);
    }
    if (goals > kMaxEnds) return "more goals than the game holds";

    const CellSet region = PlayerRegion(level);
    // A region that reaches the edge means the walls do not close around the player.
    for (Cell c = 0; c < kCellCount; c++) {
        const int x = XOf(c), y = YOf(c);
        if (region[c] && (x == 0 || y == 0 || x == kWidth - 1 || y == kWidth - 1)) {
            return "the player's region reaches the board's edge";
        }
    }
    if (((level.box | level.goal) & ~region).any()) {
        return "a box or goal lies outside the player's region";
    }

    // Unlike DrawingOf, this area takes in goals, boxes and the player too, so anything standing
    // outside the walls would widen it and fail the comparison.
    int left = kWidth, right = -1, top = kWidth, bottom = -1;
    const CellSet drawn = level.wall | level.goal | level.box;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!drawn[c] && c != level.player) continue;
        left = std::min(left, XOf(c));
        right = std::max(right, XOf(c));
        top = std::min(top, YOf(c));
        bottom = std::max(bottom, YOf(c));
    }
    if (left != outline.left || top != outline.top || right - left + 1 != outline.width ||
        bottom - top + 1 != outline.height) {
        return "drawn area " + std::to_string(right - left + 1) + " x " +
               std::to_string(bottom - top + 1) + " from (" + std::to_string(left) + ", " +
               std::to_string(top) + ")";
    }

    const int walls = static_cast<int>(level.wall.count());
    const int regionSize = static_cast<int>(region.count());
    // Both limits are themselves allowed, here and for the region below.
    if (walls < kMinWalls || walls > kMaxWalls) return std::to_string(walls) + " walls";
    if (regionSize < kMinRegion || regionSize > kMaxRegion) {
        return "a region of " + std::to_string(regionSize) + " cells";
    }
    return "";
}

}  // namespace gen

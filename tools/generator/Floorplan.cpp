// Warehouse drawing: a rectangle with corners and bites cut from its outline, goal blocks grown
// compact against a wall and perhaps walled into a room of their own, then walls grown from the
// outline in the chosen layout until the floor is rooms and corridors rather than hall.
#include "Floorplan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Analysis.h"

namespace gen {

namespace {

struct Rect {
    int left, top, right, bottom;  // inclusive
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

bool Connected(const CellSet& floor) {
    return Components(floor).size() == 1;
}

// Whether the floor still touches every side of `inner`, so that the drawn area stays exact.
bool TouchesSides(const CellSet& floor, const Rect& inner) {
    bool left = false, right = false, top = false, bottom = false;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!floor[c]) continue;
        left |= XOf(c) == inner.left;
        right |= XOf(c) == inner.right;
        top |= YOf(c) == inner.top;
        bottom |= YOf(c) == inner.bottom;
    }
    return left && right && top && bottom;
}

// `cells` and every cell within `rings` steps of them, diagonal steps included.
CellSet Grown(const CellSet& cells, int rings) {
    CellSet grown = cells;
    for (int ring = 0; ring < rings; ring++) {
        CellSet next = grown;
        for (Cell c = 0; c < kCellCount; c++) {
            if (!grown[c]) continue;
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    if (OnBoard(c, dx, dy)) next.set(c + dy * kWidth + dx);
                }
            }
        }
        grown = next;
    }
    return grown;
}

void CutRect(CellSet& floor, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; y++) {
        for (int x = x0; x < x0 + w; x++) floor.reset(At(x, y));
    }
}

// Corner cuts and bites out of the sides give the outline its irregular shape. Each corner cut
// is at most a third of a side and each bite stays off the corners, so the floor keeps touching
// all four sides.
void CutOutline(CellSet& floor, const Rect& inner, Random& random) {
    const int width = inner.right - inner.left + 1;
    const int height = inner.bottom - inner.top + 1;
    const int corners = random.Between(1, 3);
    for (int i = 0; i < corners; i++) {
        const int corner = random.Below(4);
        const int w = random.Between(2, std::max(2, width / 3));
        const int h = random.Between(2, std::max(2, height / 3));
        CutRect(floor, (corner & 1) ? inner.right - w + 1 : inner.left,
                (corner & 2) ? inner.bottom - h + 1 : inner.top, w, h);
    }
    const int bites = random.Between(0, 2);
    for (int i = 0; i < bites; i++) {
        const int side = random.Below(4);
        const bool across = side < 2;  // the bite runs along a top or bottom side
        const int length = across ? width : height;
        const int w = random.Between(2, std::max(2, length / 4));
        const int depth = random.Between(1, 2);
        const int at = random.Between(2, std::max(2, length - w - 2));
        if (across) {
            CutRect(floor, inner.left + at, side == 0 ? inner.top : inner.bottom - depth + 1, w,
                    depth);
        } else {
            CutRect(floor, side == 2 ? inner.left : inner.right - depth + 1, inner.top + at, depth,
                    w);
        }
    }
}

// Grows goal blocks of the given sizes from random floor cells (with `againstWall`, cells beside
// a wall), preferring cells in the block's footprint and cells that touch the block on several
// sides, so that blocks stay compact; no block touches another side to side.
std::optional<CellSet> GrowGoalBlocks(const CellSet& floor, const std::vector<int>& sizes,
                                      bool inRows, bool againstWall, Random& random) {
    std::vector<Cell> cells;
    for (Cell c = 0; c < kCellCount; c++) {
        if (floor[c]) cells.push_back(c);
    }
    CellSet all;
    for (const int size : sizes) {
        CellSet block;
        const CellSet taken = Grown(all, 2);
        Cell seed = -1;
        int wallSide = -1;  // where the seed meets a wall, when the block goes against one
        for (int tries = 0; tries < 40 && seed < 0; tries++) {
            const Cell c = cells[random.Below(static_cast<int>(cells.size()))];
            if (taken[c]) continue;
            for (int d = 0; d < 4 && againstWall && wallSide < 0; d++) {
                const Cell n = Neighbour(c, d);
                if (n >= 0 && !floor[n]) wallSide = d;
            }
            if (!againstWall || wallSide >= 0) seed = c;
        }
        if (seed < 0) return std::nullopt;
        block.set(seed);
        // The footprint the block fills first: about `size` cells, up to three times as long as
        // it is broad (or one row), the seed somewhere inside.
        const int shortest = static_cast<int>(std::ceil(std::sqrt(size / 3.0)));
        const int width =
            inRows ? size
                   : random.Between(shortest, static_cast<int>(std::ceil(std::sqrt(3.0 * size))));
        const int height = (size + width - 1) / width;
        Rect footprint;
        footprint.left = XOf(seed) - random.Below(width);
        footprint.top = YOf(seed) - random.Below(height);
        // Against a wall, the footprint stretches away from it.
        if (wallSide == kLeft) footprint.left = XOf(seed);
        if (wallSide == kRight) footprint.left = XOf(seed) - width + 1;
        if (wallSide == kUp) footprint.top = YOf(seed);
        if (wallSide == kDown) footprint.top = YOf(seed) - height + 1;
        footprint.right = footprint.left + width - 1;
        footprint.bottom = footprint.top + height - 1;
        int left = XOf(seed), right = left, top = YOf(seed), bottom = top;
        while (static_cast<int>(block.count()) < size) {
            Cell best = -1;
            int bestScore = -1;
            for (const Cell c : cells) {
                if (block[c] || all[c]) continue;
                int touching = 0, others = 0;
                for (int d = 0; d < 4; d++) {
                    const Cell n = Neighbour(c, d);
                    if (n < 0) continue;
                    touching += block[n];
                    others += all[n];
                }
                if (touching == 0 || others > 0) continue;
                // A block no more than three times as long as it is broad, or two rows at most.
                const int w = std::max(right, XOf(c)) - std::min(left, XOf(c)) + 1;
                const int h = std::max(bottom, YOf(c)) - std::min(top, YOf(c)) + 1;
                if (inRows ? h > 2 : std::max(w, h) > 3 * std::min(w, h) + 1) continue;
                const int score =
                    touching * 8 + (footprint.Contains(XOf(c), YOf(c)) ? 12 : 0) + random.Below(8);
                if (score > bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
            if (best < 0) return std::nullopt;
            block.set(best);
            left = std::min(left, XOf(best));
            right = std::max(right, XOf(best));
            top = std::min(top, YOf(best));
            bottom = std::max(bottom, YOf(best));
        }
        all |= block;
    }
    return all;
}

bool IsFloor(const CellSet& floor, Cell c) {
    return c >= 0 && floor[c];
}

// The two directions square to `direction`.
std::array<int, 2> Across(int direction) {
    return direction < kLeft ? std::array<int, 2>{kLeft, kRight} : std::array<int, 2>{kUp, kDown};
}

// Lays a wall on up to `length` floor cells in a line from `from` (not included) in `direction`,
// into `wall`. Each cell needs floor on both sides, so that a wall never runs along another one,
// and no two cells in a row stand two cells from a wall on the same side, which would leave a
// passage one cell wide along the line; the line stops where fewer than `door` floor cells would
// be left before the wall ahead. Returns the last cell laid, or `from` when none was.
Cell LayLine(const CellSet& floor, const Rect& inner, Cell from, int direction, int length,
             int door, CellSet& wall) {
    const auto open = [&](Cell c) { return IsFloor(floor, c) && !wall[c]; };
    std::array<bool, 2> narrowBefore = {false, false};
    Cell last = from;
    for (int i = 0; i < length; i++) {
        const Cell c = Neighbour(last, direction);
        if (!open(c) || !inner.Contains(XOf(c), YOf(c))) break;
        bool clear = true;
        std::array<bool, 2> narrow = {false, false};
        for (int s = 0; s < 2; s++) {
            const Cell beside = Neighbour(c, Across(direction)[s]);
            clear = clear && open(beside);
            narrow[s] = clear && !open(Neighbour(beside, Across(direction)[s]));
            clear = clear && !(narrow[s] && narrowBefore[s]);
        }
        narrowBefore = narrow;
        Cell ahead = c;
        for (int k = 0; k < door && clear; k++) {
            ahead = Neighbour(ahead, direction);
            clear = open(ahead);
        }
        if (!clear) break;
        wall.set(c);
        last = c;
    }
    return last;
}

// The `k`th cell of `cells` in cell order, counting from 0; k < cells.count().
Cell NthCell(const CellSet& cells, int k) {
    for (Cell c = 0; c < kCellCount; c++) {
        if (cells[c] && k-- == 0) return c;
    }
    return -1;
}

// Where a line through the floor cell `target` in `direction` starts: the floor cell furthest
// back from it in a straight line, with a wall behind.
Cell LineStart(const CellSet& floor, Cell target, int direction) {
    Cell start = target;
    while (IsFloor(floor, Neighbour(start, Opposite(direction)))) {
        start = Neighbour(start, Opposite(direction));
    }
    return start;
}

// The number of cells from `from` to `to` along a line, both included.
int CellsBetween(Cell from, Cell to) {
    return std::abs(XOf(to) - XOf(from)) + std::abs(YOf(to) - YOf(from)) + 1;
}

// How the walls of a layout grow: straight runs from a wall, some bent once at their end. A run
// is drawn minLength to maxLength long, and kept from two cells on where the floor is short.
struct SpurShape {
    int minLength, maxLength;
    int bendPercent;
    // How often a run keeps to the map's main axis; below 50, runs take the shortest way from a
    // wall to the hall they go for.
    int axisPercent;
};

// A run of wall growing from a wall towards the open cell `target`, leaving a doorway of one or
// two cells before the next wall ahead, perhaps bent at its end. The directions are tried in the
// layout's order of preference until one has room for the run.
CellSet Spur(const CellSet& floor, const Rect& inner, const SpurShape& shape, Cell target,
             bool horizontal, Random& random) {
    std::array<int, 4> directions;
    const int first = random.Below(4);
    if (shape.axisPercent >= 50) {
        const bool alongAxis = random.Chance(shape.axisPercent);
        const int axis = alongAxis == horizontal ? kLeft : kUp;
        const int other = axis == kLeft ? kUp : kLeft;
        directions = {axis + first % 2, axis + 1 - first % 2, other + first / 2,
                      other + 1 - first / 2};
    } else {
        // From the nearest wall first, equals in turn from a random one.
        for (int i = 0; i < 4; i++) directions[i] = (first + i) % 4;
        std::stable_sort(directions.begin(), directions.end(), [&](int a, int b) {
            return CellsBetween(LineStart(floor, target, a), target) <
                   CellsBetween(LineStart(floor, target, b), target);
        });
    }
    const int length = random.Between(shape.minLength, shape.maxLength);
    const int door = random.Between(1, 2);
    for (const int direction : directions) {
        const Cell start = LineStart(floor, target, direction);
        const int reach = std::min(CellsBetween(start, target), shape.maxLength + 2);
        CellSet run;
        const Cell end = LayLine(floor, inner, Neighbour(start, Opposite(direction)), direction,
                                 std::max(length, reach), door, run);
        if (run.count() < 2) continue;
        if (random.Chance(shape.bendPercent)) {
            const int side = Across(direction)[random.Below(2)];
            const int bend = random.Between(1, 3);
            LayLine(floor, inner, end, side, bend, door, run);
        }
        return run;
    }
    return {};
}

// A wall across the floor through `target`, from a wall to the one facing it, at most `maxSpan`
// long, with one doorway of one or two cells anywhere along it: it divides a room in two.
CellSet CrossWall(const CellSet& floor, const Rect& inner, int maxSpan, Cell target,
                  Random& random) {
    const int first = random.Below(4);
    for (int i = 0; i < 4; i++) {
        const int direction = (first + i) % 4;
        const Cell start = LineStart(floor, target, direction);
        CellSet run;
        const Cell end = LayLine(floor, inner, Neighbour(start, Opposite(direction)), direction,
                                 maxSpan, 0, run);
        const int length = static_cast<int>(run.count());
        if (length < 4 || IsFloor(floor, Neighbour(end, direction))) continue;
        const int width = random.Between(1, 2);
        const int at = random.Between(0, length - width);
        for (int k = at; k < at + width; k++) run.reset(start + k * kStep[direction]);
        return run;
    }
    return {};
}

// A free-standing block of two to six cells with floor all round it, diagonals included: never a
// lone pillar.
CellSet Island(const CellSet& floor, Random& random) {
    const int x = random.Between(0, kWidth - 1);
    const int y = random.Between(0, kWidth - 1);
    const int width = random.Between(2, 3);
    const int height = random.Between(1, 2);
    const bool upright = random.Chance(50);
    CellSet block;
    for (int dy = 0; dy < (upright ? width : height); dy++) {
        for (int dx = 0; dx < (upright ? height : width); dx++) {
            if (!OnBoard(At(x, y), dx, dy) || !floor[At(x + dx, y + dy)]) return {};
            block.set(At(x + dx, y + dy));
        }
    }
    return (Grown(block, 1) & ~floor).none() ? block : CellSet{};
}

// The number of wall pieces standing free of the outline in the walls that close `floor`.
int IslandCount(const CellSet& floor) {
    return static_cast<int>(Islands(WallsAround(floor)).size());
}

// The walls of a room round the goals: their bounding box grown by `margin`, out to the outline
// where a passage of one cell or none would be left beside it, walled where it stands on floor,
// with `doors` doorways of one or two cells placed so that every piece of its walls still meets
// the outline. Empty where no such room was found. The walls of `floor` have no islands yet.
CellSet GoalRoom(const CellSet& floor, const CellSet& goal, const Rect& inner, int margin,
                 int doors, Random& random) {
    Rect room = {kWidth, kWidth, -1, -1};
    for (Cell c = 0; c < kCellCount; c++) {
        if (!goal[c]) continue;
        room.left = std::min(room.left, XOf(c) - margin - 1);
        room.top = std::min(room.top, YOf(c) - margin - 1);
        room.right = std::max(room.right, XOf(c) + margin + 1);
        room.bottom = std::max(room.bottom, YOf(c) + margin + 1);
    }
    if (room.left <= inner.left + 1) room.left = inner.left - 1;
    if (room.top <= inner.top + 1) room.top = inner.top - 1;
    if (room.right >= inner.right - 1) room.right = inner.right + 1;
    if (room.bottom >= inner.bottom - 1) room.bottom = inner.bottom + 1;
    CellSet walls;
    std::vector<Cell> doorways;
    for (int y = room.top; y <= room.bottom; y++) {
        for (int x = room.left; x <= room.right; x++) {
            const bool edgeX = x == room.left || x == room.right;
            const bool edgeY = y == room.top || y == room.bottom;
            if (!(edgeX || edgeY) || !inner.Contains(x, y) || !floor[At(x, y)]) continue;
            walls.set(At(x, y));
            // A doorway needs floor inside and outside the room, across the wall; never a corner.
            const int across = edgeY ? kUp : kLeft;
            if (edgeX != edgeY && IsFloor(floor, Neighbour(At(x, y), across)) &&
                IsFloor(floor, Neighbour(At(x, y), Opposite(across)))) {
                doorways.push_back(At(x, y));
            }
        }
    }
    if (walls.none() || doorways.empty()) return {};
    for (int tries = 0; tries < 8; tries++) {
        CellSet withDoors = walls;
        for (int i = 0; i < doors; i++) {
            const Cell door = doorways[random.Below(static_cast<int>(doorways.size()))];
            withDoors.reset(door);
            // A wide doorway takes the next cell along the wall too, where that can be one.
            const int along = YOf(door) == room.top || YOf(door) == room.bottom ? 1 : kWidth;
            if (random.Chance(50) &&
                std::find(doorways.begin(), doorways.end(), door + along) != doorways.end()) {
                withDoors.reset(door + along);
            }
        }
        const CellSet trial = floor & ~withDoors;
        if (Connected(trial) && IslandCount(trial) == 0) return withDoors;
    }
    return {};
}

// The floor cells with wall on three sides.
CellSet DeadEnds(const CellSet& floor) {
    CellSet ends;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!floor[c]) continue;
        int walls = 0;
        for (int d = 0; d < 4; d++) walls += !IsFloor(floor, Neighbour(c, d));
        ends[c] = walls == 3;
    }
    return ends;
}

CellSet SingleCell(Cell c) {
    CellSet cell;
    cell.set(c);
    return cell;
}

// How much of each kind of wall a layout puts in.
struct LayoutMix {
    int crossWalls;  // walls across the floor, at most, before anything else
    SpurShape spur;
};

LayoutMix MixOf(Layout layout) {
    switch (layout) {
        case Layout::kRooms:
            return {4, {2, 4, 30, 0}};
        case Layout::kCorridors:
            return {0, {4, 9, 15, 80}};
        case Layout::kSpurs:
            return {1, {2, 5, 50, 0}};
    }
    return {};
}

}  // namespace

CellSet WallsAround(const CellSet& floor) {
    const CellSet outside = Flood(0, floor);
    return (~floor & ~outside) | (outside & Grown(floor, 1));
}

std::optional<Level> DrawFloorplan(const LevelOutline& outline, const FloorplanPlan& plan,
                                   Random& random) {
    const Rect inner = {outline.left + 1, outline.top + 1, outline.left + outline.width - 2,
                        outline.top + outline.height - 2};
    CellSet floor;
    for (int y = inner.top; y <= inner.bottom; y++) {
        for (int x = inner.left; x <= inner.right; x++) floor.set(At(x, y));
    }
    CutOutline(floor, inner, random);
    if (!Connected(floor) || !TouchesSides(floor, inner)) return std::nullopt;

    std::vector<int> sizes;
    for (int i = 0; i < plan.goalBlocks; i++) {
        sizes.push_back((outline.goals + i) / plan.goalBlocks);
    }
    const std::optional<CellSet> goal = GrowGoalBlocks(
        floor, sizes, plan.goalsInRows, plan.goalPlace != GoalPlace::kAnywhere, random);
    if (!goal) return std::nullopt;

    const CellSet keepClear = Grown(*goal, plan.clearance);
    // Room for the boxes to stand apart from the goals at the start, and for the player.
    const int minRegion = std::max(kMinRegion, 3 * outline.goals);
    int islands = 0;
    // Whether `walls` can go in, and puts them in: on floor outside the goals' clearance, leaving
    // one floor that keeps the drawn area and has room enough, within the bound on walls, and no
    // island but those put in as one (`island`).
    const auto place = [&](const CellSet& walls, bool island) {
        if (walls.none() || (walls & (~floor | keepClear)).any()) return false;
        const CellSet trial = floor & ~walls;
        if (static_cast<int>(trial.count()) < minRegion) return false;
        if (!Connected(trial) || !TouchesSides(trial, inner)) return false;
        if (static_cast<int>(WallsAround(trial).count()) > kMaxWalls) return false;
        if (IslandCount(trial) != islands + (island ? 1 : 0)) return false;
        floor = trial;
        islands += island;
        return true;
    };
    if (plan.goalPlace == GoalPlace::kRoom) {
        const int margin = plan.clearance + random.Between(1, 2);
        const int doors = outline.goals >= 12 ? 2 : 1;
        if (!place(GoalRoom(floor, *goal, inner, margin, doors, random), false)) {
            return std::nullopt;
        }
    }

    const LayoutMix mix = MixOf(plan.layout);
    const bool horizontal = random.Chance(50);  // the main axis of corridors
    int crossWalls = 0;
    const int span = std::max(inner.right - inner.left, inner.bottom - inner.top);
    for (int tries = 0; tries < plan.wallTries; tries++) {
        const int regionSize = static_cast<int>(floor.count());
        // Walls go for the open hall that is left.
        const CellSet open = OpenCells(floor, *goal);
        const int openCount = static_cast<int>(open.count());
        if (regionSize <= kMaxRegion &&
            openCount <= plan.openness * static_cast<double>((floor & ~*goal).count())) {
            break;
        }
        const Cell target = openCount > 0 ? NthCell(open, random.Below(openCount))
                                          : NthCell(floor, random.Below(regionSize));
        if (crossWalls < mix.crossWalls && tries < plan.wallTries / 4) {
            crossWalls += place(CrossWall(floor, inner, span, target, random), false);
        } else if (islands < plan.islands && random.Chance(25)) {
            place(Island(floor, random), true);
        } else {
            place(Spur(floor, inner, mix.spur, target, horizontal, random), false);
        }
    }
    // A region still too large loses its dead ends: passages one cell wide that lead nowhere
    // become solid wall.
    while (static_cast<int>(floor.count()) > kMaxRegion) {
        const CellSet ends = DeadEnds(floor) & ~keepClear;
        const int count = static_cast<int>(ends.count());
        if (count == 0 || !place(SingleCell(NthCell(ends, random.Below(count))), false)) {
            return std::nullopt;
        }
    }

    Level level;
    level.goal = *goal;
    level.wall = WallsAround(floor);
    return level;
}

}  // namespace gen

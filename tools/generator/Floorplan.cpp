// Warehouse drawing: a rectangle with its corners cut away, a compact goal block, then wall
// segments and pillars dropped in until the floor is corridors rather than hall.
#include "Floorplan.h"

#include "Analysis.h"

namespace gen {

namespace {

struct Rect {
    int left, top, right, bottom;  // inclusive
};

bool Connected(const CellSet& floor) {
    return Components(floor).size() == 1;
}

// Whether the floor still touches every side of `inner`, so the drawn area stays exact.
bool TouchesSides(const CellSet& floor, const Rect& inner) {
    bool left = false, right = false, top = false, bottom = false;
    for (Cell c = 0; c < kCells; c++) {
        if (!floor[c]) continue;
        left |= XOf(c) == inner.left;
        right |= XOf(c) == inner.right;
        top |= YOf(c) == inner.top;
        bottom |= YOf(c) == inner.bottom;
    }
    return left && right && top && bottom;
}

// Grows a block of `count` goal cells from a random floor cell, preferring cells that touch the
// block on several sides so that the block stays compact.
std::optional<CellSet> GrowGoalBlock(const CellSet& floor, int count, Random& random) {
    std::vector<Cell> cells;
    for (Cell c = 0; c < kCells; c++) {
        if (floor[c]) cells.push_back(c);
    }
    CellSet block;
    block.set(cells[random.Below(static_cast<int>(cells.size()))]);
    while (static_cast<int>(block.count()) < count) {
        Cell best = -1;
        int bestScore = -1;
        for (Cell c : cells) {
            if (block[c]) continue;
            int touching = 0;
            for (int d = 0; d < 4; d++) {
                const Cell n = Neighbour(c, d);
                if (n >= 0 && block[n]) touching++;
            }
            if (touching == 0) continue;
            const int score = touching * 8 + random.Below(8);
            if (score > bestScore) {
                bestScore = score;
                best = c;
            }
        }
        if (best < 0) return std::nullopt;
        block.set(best);
    }
    return block;
}

}  // namespace

CellSet WallsAround(const CellSet& floor) {
    CellSet outside = Flood(0, floor);
    CellSet walls = ~floor & ~outside;
    for (Cell c = 0; c < kCells; c++) {
        if (!outside[c]) continue;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if (OnBoard(c, dx, dy) && floor[c + dy * kWidth + dx]) walls.set(c);
            }
        }
    }
    return walls;
}

std::optional<Level> DrawFloorplan(const LevelSpec& spec, Random& random) {
    const Rect inner = {spec.left + 1, spec.top + 1, spec.left + spec.width - 2,
                        spec.top + spec.height - 2};
    const int innerWidth = inner.right - inner.left + 1;
    const int innerHeight = inner.bottom - inner.top + 1;
    CellSet floor;
    for (int y = inner.top; y <= inner.bottom; y++) {
        for (int x = inner.left; x <= inner.right; x++) floor.set(At(x, y));
    }

    // Corner cuts give the outline its irregular shape; each is at most a third of a side, so
    // the floor keeps touching all four sides.
    const int cuts = random.Between(1, 4);
    for (int i = 0; i < cuts; i++) {
        const int corner = random.Below(4);
        const int w = random.Between(1, std::max(1, innerWidth / 3));
        const int h = random.Between(1, std::max(1, innerHeight / 3));
        const int x0 = (corner & 1) ? inner.right - w + 1 : inner.left;
        const int y0 = (corner & 2) ? inner.bottom - h + 1 : inner.top;
        for (int y = y0; y < y0 + h; y++) {
            for (int x = x0; x < x0 + w; x++) floor.reset(At(x, y));
        }
    }

    const std::optional<CellSet> goal = GrowGoalBlock(floor, spec.goals, random);
    if (!goal) return std::nullopt;

    // Wall segments and pillars, never on a goal, while they keep the floor in one piece. A
    // crowded map keeps a clear band around its goals, room to take boxes off them.
    const int innerArea = static_cast<int>(floor.count());
    const int clearance = spec.goals * 8 > innerArea ? 1 : 0;
    CellSet nearGoal = *goal;
    for (int ring = 0; ring < clearance; ring++) {
        CellSet grown = nearGoal;
        for (Cell c = 0; c < kCells; c++) {
            if (!nearGoal[c]) continue;
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    if (OnBoard(c, dx, dy)) grown.set(c + dy * kWidth + dx);
                }
            }
        }
        nearGoal = grown;
    }
    const int targetRegion = std::min(kMaxRegion, static_cast<int>(floor.count()) * 3 / 4);
    const int wallTries = spec.goals >= 20 ? 60 : 400;
    for (int tries = 0; tries < wallTries; tries++) {
        const int regionSize = static_cast<int>(floor.count());
        if (regionSize <= targetRegion && Openness(floor, *goal) <= 0.15) break;
        const bool horizontal = random.Chance(50);
        const int length = random.Between(1, 3);
        const int x = random.Between(inner.left, inner.right);
        const int y = random.Between(inner.top, inner.bottom);
        CellSet segment;
        bool fits = true;
        for (int i = 0; i < length && fits; i++) {
            const int sx = horizontal ? x + i : x;
            const int sy = horizontal ? y : y + i;
            fits = sx <= inner.right && sy <= inner.bottom && floor[At(sx, sy)] &&
                   !nearGoal[At(sx, sy)];
            if (fits) segment.set(At(sx, sy));
        }
        if (!fits || regionSize - static_cast<int>(segment.count()) < kMinRegion) continue;
        const CellSet trial = floor & ~segment;
        if (!Connected(trial) || !TouchesSides(trial, inner)) continue;
        floor = trial;
    }

    Level level;
    level.goal = *goal;
    level.wall = WallsAround(floor);
    return level;
}

}  // namespace gen

// Warehouse drawing: a rectangle with corners and bites cut from its outline, goal blocks grown
// compact, then wall pieces of the chosen layout until the floor is corridors rather than hall.
#include "Floorplan.h"

#include <algorithm>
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
    for (Cell c = 0; c < kCells; c++) {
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
        for (Cell c = 0; c < kCells; c++) {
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

// Grows goal blocks of the given sizes from random floor cells, preferring cells in the block's
// footprint and cells that touch the block on several sides, so that blocks stay compact; no
// block touches another side to side.
std::optional<CellSet> GrowGoalBlocks(const CellSet& floor, const std::vector<int>& sizes,
                                      bool inRows, Random& random) {
    std::vector<Cell> cells;
    for (Cell c = 0; c < kCells; c++) {
        if (floor[c]) cells.push_back(c);
    }
    CellSet all;
    for (const int size : sizes) {
        CellSet block;
        const CellSet taken = Grown(all, 2);
        Cell seed = -1;
        for (int tries = 0; tries < 20 && seed < 0; tries++) {
            const Cell c = cells[random.Below(static_cast<int>(cells.size()))];
            if (!taken[c]) seed = c;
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

// A straight run of `length` cells from (x, y) in `direction`, or an empty set where it leaves
// the inner rectangle.
CellSet Run(int x, int y, int direction, int length, const Rect& inner) {
    static constexpr int kDx[4] = {0, 0, -1, 1};
    static constexpr int kDy[4] = {-1, 1, 0, 0};
    CellSet run;
    for (int i = 0; i < length; i++) {
        if (!inner.Contains(x, y)) return {};
        run.set(At(x, y));
        x += kDx[direction];
        y += kDy[direction];
    }
    return run;
}

// A wall running in from a non-floor cell, stopping short of the next wall so that it leaves a
// door; empty when (x, y) does not stand against a wall.
CellSet Partition(const CellSet& floor, int x, int y, const Rect& inner, Random& random) {
    const Cell start = At(x, y);
    if (!floor[start]) return {};
    const int direction = random.Below(4);
    const Cell back = Neighbour(start, Opposite(direction));
    if (back < 0 || floor[back]) return {};
    const int length = random.Between(2, 6);
    CellSet run;
    Cell c = start;
    for (int i = 0; i < length; i++) {
        // Keep one floor cell between the run's end and any wall ahead of it.
        const Cell ahead = Neighbour(c, direction);
        const Cell further = ahead < 0 ? -1 : Neighbour(ahead, direction);
        if (!inner.Contains(XOf(c), YOf(c)) || !floor[c] || ahead < 0 || !floor[ahead] ||
            further < 0 || !floor[further]) {
            break;
        }
        run.set(c);
        c = ahead;
    }
    return run.count() >= 2 ? run : CellSet{};
}

// A single pillar standing free of every other wall.
CellSet Pillar(const CellSet& floor, int x, int y) {
    const Cell c = At(x, y);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (!OnBoard(c, dx, dy) || !floor[c + dy * kWidth + dx]) return {};
        }
    }
    CellSet pillar;
    pillar.set(c);
    return pillar;
}

// One wall piece of the layout at a random place.
CellSet WallPiece(Layout layout, const CellSet& floor, const Rect& inner, Random& random) {
    const int x = random.Between(inner.left, inner.right);
    const int y = random.Between(inner.top, inner.bottom);
    switch (layout) {
        case Layout::kScattered: {
            // Drawn one after the other, so that every compiler draws them in the same order.
            const int length = random.Between(1, 3);
            const int direction = random.Chance(50) ? kRight : kDown;
            return Run(x, y, direction, length, inner);
        }
        case Layout::kPartitioned:
            return random.Chance(80) ? Partition(floor, x, y, inner, random) : Pillar(floor, x, y);
        case Layout::kPillared:
            return random.Chance(30) ? Partition(floor, x, y, inner, random) : Pillar(floor, x, y);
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
    const std::optional<CellSet> goal = GrowGoalBlocks(floor, sizes, plan.goalsInRows, random);
    if (!goal) return std::nullopt;

    const CellSet keepClear = Grown(*goal, plan.clearance);
    // Room for the boxes to stand apart from the goals at the start, and for the player.
    const int minRegion = std::max(kMinRegion, 3 * outline.goals);
    for (int tries = 0; tries < plan.wallTries; tries++) {
        const int regionSize = static_cast<int>(floor.count());
        if (regionSize <= kMaxRegion && Openness(floor, *goal) <= plan.openness) break;
        const CellSet piece = WallPiece(plan.layout, floor, inner, random);
        if (piece.none() || (piece & (~floor | keepClear)).any()) continue;
        if (regionSize - static_cast<int>(piece.count()) < minRegion) continue;
        const CellSet trial = floor & ~piece;
        if (!Connected(trial) || !TouchesSides(trial, inner)) continue;
        floor = trial;
    }
    if (static_cast<int>(floor.count()) > kMaxRegion) return std::nullopt;

    Level level;
    level.goal = *goal;
    level.wall = WallsAround(floor);
    return level;
}

}  // namespace gen

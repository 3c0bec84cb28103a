// Board geometry helpers of the generator.
#include "Grid.h"

namespace gen {

// Column and row are checked apart because a cell number alone would wrap: cell 19 is (19, 0), and
// adding 1 gives 20, which is (0, 1) at the other edge.
bool OnBoard(Cell c, int dx, int dy) {
    const int x = XOf(c) + dx;
    const int y = YOf(c) + dy;
    return x >= 0 && x < kWidth && y >= 0 && y < kWidth;
}

Cell Neighbour(Cell c, int direction) {
    if (!OnBoard(c, kMoveSteps[direction].dx, kMoveSteps[direction].dy)) return -1;
    return c + kStep[direction];
}

CellSet Flood(Cell start, const CellSet& blocked) {
    CellSet seen;
    std::array<Cell, kCellCount> queue;
    int head = 0, tail = 0;
    queue[tail++] = start;
    // Cells are marked when queued, not when taken out, so none enters twice and the queue of
    // kCellCount entries cannot overflow.
    seen.set(start);
    while (head < tail) {
        const Cell c = queue[head++];
        for (int d = 0; d < 4; d++) {
            const Cell n = Neighbour(c, d);
            if (n < 0 || seen[n] || blocked[n]) continue;
            seen.set(n);
            queue[tail++] = n;
        }
    }
    return seen;
}

std::optional<std::string> WalkPath(Cell from, Cell to, const CellSet& blocked) {
    std::array<int, kCellCount> arrivedBy;
    arrivedBy.fill(-1);
    std::array<Cell, kCellCount> queue;
    int head = 0, tail = 0;
    queue[tail++] = from;
    // 4 is no direction; it only marks `from` as visited, and the walk back below stops before
    // using it as an index.
    arrivedBy[from] = 4;
    while (head < tail && arrivedBy[to] < 0) {
        const Cell c = queue[head++];
        for (int d = 0; d < 4; d++) {
            const Cell n = Neighbour(c, d);
            if (n < 0 || arrivedBy[n] >= 0 || blocked[n]) continue;
            arrivedBy[n] = d;
            queue[tail++] = n;
        }
    }
    if (arrivedBy[to] < 0) return std::nullopt;
    std::string path;
    // Steps back from `to` by undoing each arrival, so the letters come out last move first and
    // are reversed on return. When `from` equals `to` the path is empty, which differs from
    // nothing.
    for (Cell c = to; c != from; c -= kStep[arrivedBy[c]]) {
        path.push_back(kMoveLetters[arrivedBy[c]]);
    }
    return std::string(path.rbegin(), path.rend());
}

std::vector<std::vector<Cell>> Components(const CellSet& cells) {
    std::vector<std::vector<Cell>> components;
    CellSet left = cells;
    for (Cell c = 0; c < kCellCount; c++) {
        if (!left[c]) continue;
        // Blocking the complement keeps the flood inside `cells`. Earlier components have left
        // `left`, so c is the smallest cell of a new one.
        const CellSet part = Flood(c, ~cells);
        std::vector<Cell> members;
        for (Cell m = 0; m < kCellCount; m++) {
            if (part[m]) members.push_back(m);
        }
        left &= ~part;
        components.push_back(std::move(members));
    }
    return components;
}

}  // namespace gen

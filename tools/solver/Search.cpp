// Best-first search over positions, with a Zobrist-hashed table of the positions seen.
#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <queue>
#include <random>
#include <span>

#include "Deadlocks.h"
#include "LowerBound.h"
#include "Maze.h"
#include "PackingOrder.h"
#include "SolutionStats.h"

namespace solver {

namespace {

// The fast searches, both ways, trust the bound this many times more than the pushes made.
constexpr int kFastWeight = 3;
// Each box put away against the packing order counts as this many pushes still to come.
constexpr int kEarlyPenalty = 2;
// Turning to another box costs this much, for solutions that finish with one box before the next.
constexpr int kBoxChange = 1;

constexpr uint32_t kRoot = UINT32_MAX;  // the parent of a position the search starts from

struct Node {
    uint64_t boxHash;
    uint32_t parent;
    uint16_t player;    // the exact cell in optimal mode, else the first cell of its area
    uint16_t pushFrom;  // the box's cell before the push that led here
    uint8_t direction;
    bool closed;
    int32_t pushes;
    int32_t moves;  // optimal mode only
    int32_t bound;  // the matching bound
    int32_t early;  // boxes put away against the packing order, forward fast mode only
    bool otherBox;  // the push moved another box than the push before it
};

struct OpenEntry {
    int32_t primary, secondary, tertiary;
    uint32_t node;
    bool operator>(const OpenEntry& other) const {
        if (primary != other.primary) return primary > other.primary;
        if (secondary != other.secondary) return secondary > other.secondary;
        if (tertiary != other.tertiary) return tertiary > other.tertiary;
        return node < other.node;  // among equals, the newest first
    }
};

class Search {
public:
    Search(const Board& board, SearchMode mode, const SearchBudget& budget)
        : start_(board),
          maze_(board),
          packing_(mode == SearchMode::Fast ? ComputePackingOrder(maze_) : PackingOrder{}),
          mode_(mode),
          budget_(budget),
          way_(mode == SearchMode::Backward || mode == SearchMode::FewestPushes ? Way::Pull
                                                                                : Way::Push),
          boxCount_(static_cast<int>(board.boxes.size())),
          bound_(maze_, way_) {
        std::mt19937_64 random(0x6b657374726f6cULL);
        for (int cell = 0; cell < kGridCells; cell++) {
            boxKey_[cell] = random();
            playerKey_[cell] = random();
        }
    }

    SearchResult Run();

private:
    using Clock = std::chrono::steady_clock;

    const uint16_t* Boxes(uint32_t node) const {
        return &boxes_[static_cast<size_t>(node) * boxCount_];
    }
    uint64_t Hash(const Node& node) const { return node.boxHash ^ playerKey_[node.player]; }
    // The player's walking distances from `from`, -1 where it cannot go; boxes in occupied_.
    void Walk(int from, std::array<int, kGridCells>& distance);
    // The first cell, reading row by row, of the area the player reaches from `from`.
    int AreaName(int from);
    // Where the position of `node` with boxes `boxes` sits in the table, or the empty slot
    // where it would go.
    size_t Slot(const Node& node, const uint16_t* boxes) const;
    void Grow();
    OpenEntry Entry(uint32_t index) const;
    // Adds a position to start from.
    void AddRoot(std::span<const int> boxes, int player);
    bool AllOnGoals(const std::vector<uint16_t>& boxes) const;
    // Takes a path to the position in `slot` that is shorter than the known one, unless the
    // position has been expanded.
    void Improve(size_t slot, const Node& node);
    // Adds a new position at its empty slot.
    void Add(size_t slot, const Node& node, const uint16_t* boxes);
    void Expand(uint32_t index);
    SearchResult Finish(SearchResult::Stop stop, int64_t solvedNode);

    const Board& start_;
    const Maze maze_;
    const PackingOrder packing_;
    const SearchMode mode_;
    const SearchBudget budget_;
    const Way way_;
    const int boxCount_;
    std::array<uint64_t, kGridCells> boxKey_;
    std::array<uint64_t, kGridCells> playerKey_;

    std::vector<Node> nodes_;
    std::vector<uint16_t> boxes_;
    std::vector<uint32_t> table_;  // node index + 1, 0 for an empty slot
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open_;
    size_t expanded_ = 0;
    uint16_t startArea_ = 0;  // backwards: the area of the player at the start
    Clock::time_point began_;

    // Scratch for one expansion.
    BoxMap occupied_{};
    std::array<int, kGridCells> distance_{};
    std::array<int, kGridCells> queue_{};
    std::array<int, kGridCells> areaDistance_{};
    std::vector<uint16_t> parentBoxes_;
    std::vector<uint16_t> childBoxes_;
    std::vector<int> boundBoxes_;
    PushBound bound_;
};

void Search::Walk(int from, std::array<int, kGridCells>& distance) {
    distance.fill(-1);
    int head = 0, tail = 0;
    distance[from] = 0;
    queue_[tail++] = from;
    while (head < tail) {
        const int cell = queue_[head++];
        for (int step : kStep) {
            const int next = cell + step;
            if (distance[next] >= 0 || maze_.Wall(next) || occupied_[next]) continue;
            distance[next] = distance[cell] + 1;
            queue_[tail++] = next;
        }
    }
}

int Search::AreaName(int from) {
    Walk(from, areaDistance_);
    return static_cast<int>(
        std::find_if(areaDistance_.begin(), areaDistance_.end(), [](int d) { return d >= 0; }) -
        areaDistance_.begin());
}

size_t Search::Slot(const Node& node, const uint16_t* boxes) const {
    const size_t mask = table_.size() - 1;
    for (size_t slot = Hash(node) & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = table_[slot];
        if (entry == 0) return slot;
        const Node& other = nodes_[entry - 1];
        if (other.boxHash == node.boxHash && other.player == node.player &&
            std::equal(boxes, boxes + boxCount_, Boxes(entry - 1))) {
            return slot;
        }
    }
}

void Search::Grow() {
    std::vector<uint32_t> old(std::max<size_t>(table_.size() * 2, 1 << 16), 0);
    old.swap(table_);
    const size_t mask = table_.size() - 1;
    for (uint32_t entry : old) {
        if (entry == 0) continue;
        size_t slot = Hash(nodes_[entry - 1]) & mask;
        while (table_[slot] != 0) slot = (slot + 1) & mask;
        table_[slot] = entry;
    }
}

OpenEntry Search::Entry(uint32_t index) const {
    const Node& node = nodes_[index];
    if (mode_ == SearchMode::Optimal) {
        // Every push is also a move, so the bound on pushes bounds the moves still to come.
        return {node.pushes + node.bound, node.moves + node.bound, node.bound, index};
    }
    if (mode_ == SearchMode::FewestPushes) {
        return {node.pushes + node.bound, node.bound, node.otherBox, index};
    }
    const int estimate = node.bound + kEarlyPenalty * node.early;
    return {node.pushes + kFastWeight * estimate + kBoxChange * node.otherBox, estimate, 0, index};
}

void Search::Improve(size_t slot, const Node& node) {
    Node& known = nodes_[table_[slot] - 1];
    const bool better =
        node.pushes < known.pushes ||
        (mode_ == SearchMode::Optimal && node.pushes == known.pushes && node.moves < known.moves);
    if (better && !known.closed) {
        known.parent = node.parent;
        known.pushFrom = node.pushFrom;
        known.direction = node.direction;
        known.pushes = node.pushes;
        known.moves = node.moves;
        known.otherBox = node.otherBox;
        open_.push(Entry(table_[slot] - 1));
    }
}

void Search::Add(size_t slot, const Node& node, const uint16_t* boxes) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(node);
    boxes_.insert(boxes_.end(), boxes, boxes + boxCount_);
    table_[slot] = index + 1;
    // A lost position stays in the table, expanded already, so that it is not judged again.
    if (node.bound >= kUnreachable) {
        nodes_.back().closed = true;
    } else {
        open_.push(Entry(index));
    }
    if (2 * nodes_.size() > table_.size()) Grow();
}

void Search::AddRoot(std::span<const int> boxes, int player) {
    Node root{};
    root.parent = kRoot;
    childBoxes_.assign(boxes.begin(), boxes.end());
    std::sort(childBoxes_.begin(), childBoxes_.end());
    for (int cell : boxes) {
        root.boxHash ^= boxKey_[cell];
        occupied_[cell] = true;
    }
    root.player = static_cast<uint16_t>(mode_ == SearchMode::Optimal ? player : AreaName(player));
    const size_t slot = Slot(root, childBoxes_.data());
    if (table_[slot] == 0) {
        boundBoxes_.assign(childBoxes_.begin(), childBoxes_.end());
        root.bound = bound_.Reset(boundBoxes_);
        if (mode_ == SearchMode::Fast && packing_.Matters()) {
            root.early = packing_.Early(maze_, occupied_);
        }
        Add(slot, root, childBoxes_.data());
    }
    for (int cell : boxes) occupied_[cell] = false;
}

bool Search::AllOnGoals(const std::vector<uint16_t>& boxes) const {
    return std::all_of(boxes.begin(), boxes.end(), [this](int cell) { return maze_.Goal(cell); });
}

void Search::Expand(uint32_t index) {
    nodes_[index].closed = true;
    expanded_++;
    const Node parent = nodes_[index];
    // A copy, since adding children may move the box store.
    parentBoxes_.assign(Boxes(index), Boxes(index) + boxCount_);
    const uint16_t* boxes = parentBoxes_.data();
    for (int box = 0; box < boxCount_; box++) occupied_[boxes[box]] = true;
    Walk(parent.player, distance_);
    boundBoxes_.assign(boxes, boxes + boxCount_);
    bound_.Reset(boundBoxes_);

    for (int box = 0; box < boxCount_; box++) {
        const int from = boxes[box];
        for (int direction = 0; direction < 4; direction++) {
            const int step = kStep[direction];
            // Pushing, the player stands behind the box and takes its cell; pulling, it stands
            // on the box's new cell and steps back once more.
            const int to = from + step;
            const int stand = way_ == Way::Push ? from - step : to;
            const int landing = way_ == Way::Push ? from : to + step;
            if (distance_[stand] < 0 || maze_.Wall(to) || occupied_[to] || maze_.Dead(way_, to) ||
                (way_ == Way::Pull && (maze_.Wall(landing) || occupied_[landing]))) {
                continue;
            }
            occupied_[from] = false;
            occupied_[to] = true;
            childBoxes_.assign(boxes, boxes + boxCount_);
            childBoxes_[box] = static_cast<uint16_t>(to);
            std::sort(childBoxes_.begin(), childBoxes_.end());
            Node child{};
            child.boxHash = parent.boxHash ^ boxKey_[from] ^ boxKey_[to];
            child.parent = index;
            child.player =
                static_cast<uint16_t>(mode_ == SearchMode::Optimal ? landing : AreaName(landing));
            child.pushFrom = static_cast<uint16_t>(from);
            child.direction = static_cast<uint8_t>(direction);
            child.pushes = parent.pushes + 1;
            child.moves = parent.moves + distance_[stand] + 1;
            child.otherBox =
                parent.parent == kRoot || from != parent.pushFrom + kStep[parent.direction];
            const size_t slot = Slot(child, childBoxes_.data());
            if (table_[slot] != 0) {
                Improve(slot, child);
            } else if (way_ == Way::Push) {
                child.bound =
                    FreezeDeadlock(maze_, occupied_, to) ? kUnreachable : bound_.Moved(box, to);
                if (mode_ == SearchMode::Fast && packing_.Matters()) {
                    child.early = packing_.Early(maze_, occupied_);
                }
                Add(slot, child, childBoxes_.data());
            } else if (!AllOnGoals(childBoxes_)) {
                // Back on the goals the position would be solved before the end.
                child.bound = bound_.Moved(box, to);
                Add(slot, child, childBoxes_.data());
            }
            occupied_[to] = false;
            occupied_[from] = true;
        }
    }
    for (int box = 0; box < boxCount_; box++) occupied_[boxes[box]] = false;
}

SearchResult Search::Finish(SearchResult::Stop stop, int64_t solvedNode) {
    SearchResult result;
    result.stop = stop;
    result.expanded = expanded_;
    result.stored = nodes_.size();
    if (solvedNode >= 0) {
        for (int64_t node = solvedNode; nodes_[node].parent != kRoot; node = nodes_[node].parent) {
            const Node& step = nodes_[node];
            if (way_ == Way::Push) {
                result.pushes.push_back({step.pushFrom, step.direction});
            } else {
                // The pull from c one step on is the push back from there to c; going up the
                // path from the start, the pulls come in the order the pushes are made.
                result.pushes.push_back(
                    {step.pushFrom + kStep[step.direction], step.direction ^ 1});
            }
        }
        if (way_ == Way::Push) std::reverse(result.pushes.begin(), result.pushes.end());
        result.moves = MovesForPushes(start_, result.pushes).value_or("");
        result.optimal = mode_ == SearchMode::Optimal || mode_ == SearchMode::FewestPushes;
        result.movesOptimal = mode_ == SearchMode::Optimal;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    return result;
}

SearchResult Search::Run() {
    began_ = Clock::now();
    if (static_cast<int>(maze_.Goals().size()) != boxCount_ ||
        static_cast<int>(start_.GoalCount()) != boxCount_) {
        return Finish(SearchResult::Stop::NoSolution, -1);
    }
    Grow();
    if (way_ == Way::Push) {
        AddRoot(start_.boxes, start_.player);
    } else {
        // The player may end anywhere; each area it could end in starts a backward search.
        for (int cell : maze_.Goals()) occupied_[cell] = true;
        std::array<bool, kGridCells> covered{};
        std::vector<int> areas;
        for (int cell = 0; cell < kGridCells; cell++) {
            if (maze_.Wall(cell) || occupied_[cell] || covered[cell]) continue;
            Walk(cell, distance_);
            for (int other = 0; other < kGridCells; other++) {
                covered[other] = covered[other] || distance_[other] >= 0;
            }
            areas.push_back(cell);
        }
        for (int cell : maze_.Goals()) occupied_[cell] = false;
        for (int cell : areas) AddRoot(maze_.Goals(), cell);
        // Backwards the search ends on the start, the player anywhere in its area.
        for (int cell : start_.boxes) occupied_[cell] = true;
        startArea_ = AreaName(start_.player);
        for (int cell : start_.boxes) occupied_[cell] = false;
    }

    while (!open_.empty()) {
        const OpenEntry entry = open_.top();
        open_.pop();
        const Node& node = nodes_[entry.node];
        // Entries left behind by a shorter path found later.
        if (node.closed || Entry(entry.node).primary != entry.primary ||
            Entry(entry.node).secondary != entry.secondary) {
            continue;
        }
        if (node.bound == 0 && (way_ == Way::Push || node.player == startArea_)) {
            return Finish(SearchResult::Stop::Solved, entry.node);
        }
        if (nodes_.size() >= budget_.maxStates) return Finish(SearchResult::Stop::OutOfStates, -1);
        if ((expanded_ & 255) == 0 &&
            std::chrono::duration<double>(Clock::now() - began_).count() > budget_.seconds) {
            return Finish(SearchResult::Stop::OutOfTime, -1);
        }
        Expand(entry.node);
    }
    return Finish(SearchResult::Stop::NoSolution, -1);
}

}  // namespace

SearchResult Solve(const Board& board, SearchMode mode, const SearchBudget& budget) {
    return Search(board, mode, budget).Run();
}

namespace {

// What is left of `budget` after `spent`; nothing when either time or positions ran out.
std::optional<SearchBudget> Left(const SearchBudget& budget, const SearchResult& spent) {
    SearchBudget rest = budget;
    rest.seconds -= spent.seconds;
    rest.maxStates -= std::min(rest.maxStates, spent.stored);
    if (rest.seconds <= 0 || rest.maxStates == 0) return std::nullopt;
    return rest;
}

// Both searches' effort in `later`, which is the result kept.
SearchResult Counted(SearchResult later, const SearchResult& earlier) {
    later.expanded += earlier.expanded;
    later.stored += earlier.stored;
    later.seconds += earlier.seconds;
    return later;
}

bool StrongerResult(const SearchResult& a, const SearchResult& b) {
    if (!a.Solved() || !b.Solved()) return a.Solved();
    const auto figures = [](const SearchResult& r) {
        SolutionStats stats;
        stats.moves = static_cast<int>(r.moves.size());
        stats.pushes = static_cast<int>(r.pushes.size());
        return stats;
    };
    return Stronger(figures(a), figures(b));
}

}  // namespace

SearchResult SolveFast(const Board& board, const SearchBudget& budget) {
    SearchResult backward = Solve(board, SearchMode::Backward, budget);
    if (backward.Solved() || backward.stop == SearchResult::Stop::NoSolution) return backward;
    const std::optional<SearchBudget> rest = Left(budget, backward);
    if (!rest) return backward;
    return Counted(Solve(board, SearchMode::Fast, *rest), backward);
}

SearchResult SolveThoroughly(const Board& board, const SearchBudget& budget) {
    SearchBudget quarter = budget;
    quarter.seconds /= 4;
    quarter.maxStates = std::max<std::size_t>(1, quarter.maxStates / 4);
    SearchResult best = SolveFast(board, quarter);
    if (best.stop == SearchResult::Stop::NoSolution) return best;
    for (const SearchMode mode : {SearchMode::FewestPushes, SearchMode::Optimal}) {
        std::optional<SearchBudget> rest = Left(budget, best);
        if (!rest) break;
        if (mode == SearchMode::FewestPushes) {
            rest->seconds /= 2;
            rest->maxStates = std::max<std::size_t>(1, rest->maxStates / 2);
        }
        SearchResult result = Solve(board, mode, *rest);
        // On a tie the later search's result stays, for what it proved.
        best = StrongerResult(best, result) ? Counted(std::move(best), result)
                                            : Counted(std::move(result), best);
    }
    return best;
}

const char* StopName(SearchResult::Stop stop) {
    switch (stop) {
        case SearchResult::Stop::Solved:
            return "solved";
        case SearchResult::Stop::NoSolution:
            return "no solution";
        case SearchResult::Stop::OutOfTime:
            return "out of time";
        case SearchResult::Stop::OutOfStates:
            return "out of states";
    }
    return "?";
}

}  // namespace solver

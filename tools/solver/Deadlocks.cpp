// The freeze test, by recursion over the boxes a box leans on.
#include "Deadlocks.h"

#include <algorithm>

namespace solver {

namespace {

class FreezeCheck {
public:
    FreezeCheck(const Maze& maze, const BoxMap& boxes) : maze_(maze), boxes_(boxes) {}

    bool Frozen(int cell) {
        const size_t known = frozen_.size();
        asWall_[cell] = true;
        const bool frozen = Stuck(cell, 1) && Stuck(cell, kStride);
        asWall_[cell] = false;
        // Boxes found frozen on the assumption that this one is a wall are not frozen after all.
        if (frozen) {
            frozen_.push_back(cell);
        } else {
            frozen_.resize(known);
        }
        return frozen;
    }

    bool AnyFrozenOffGoal() const {
        return std::any_of(frozen_.begin(), frozen_.end(),
                           [this](int cell) { return !maze_.Goal(cell); });
    }

private:
    bool Stuck(int cell, int step) {
        const int before = cell - step, after = cell + step;
        if (maze_.Wall(before) || maze_.Wall(after) || asWall_[before] || asWall_[after]) {
            return true;
        }
        if (maze_.Dead(before) && maze_.Dead(after)) return true;
        return (boxes_[before] && Frozen(before)) || (boxes_[after] && Frozen(after));
    }

    const Maze& maze_;
    const BoxMap& boxes_;
    BoxMap asWall_{};
    std::vector<int> frozen_;
};

}  // namespace

bool FreezeDeadlock(const Maze& maze, const BoxMap& boxes, int cell) {
    FreezeCheck check(maze, boxes);
    return check.Frozen(cell) && check.AnyFrozenOffGoal();
}

}  // namespace solver

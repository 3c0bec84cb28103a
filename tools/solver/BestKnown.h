// The best known solution of a board: the strongest of every solution offered for it.
#pragma once

#include <string>
#include <string_view>

#include "Board.h"
#include "SolutionStats.h"

namespace solver {

class BestKnown {
public:
    explicit BestKnown(const Board& board) : board_(board) {}

    // Keeps `moves` when they solve the board and are stronger (fewer pushes, then fewer moves)
    // than the best so far, and so does the same pushes with the shortest walks between them,
    // under the source "walks". `source` says where the moves come from, and must outlive this.
    // Returns whether the moves solve the board.
    bool Offer(const char* source, std::string_view moves);

    bool Known() const { return source_ != nullptr; }
    // Empty, "none" and zero figures while nothing is known.
    const std::string& Moves() const { return moves_; }
    const char* Source() const { return source_ ? source_ : "none"; }
    const SolutionStats& Stats() const { return stats_; }

private:
    void Keep(const char* source, std::string_view moves);

    Board board_;
    const char* source_ = nullptr;
    std::string moves_;
    SolutionStats stats_;
};

}  // namespace solver

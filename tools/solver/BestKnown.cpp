// Keeping the strongest of the solutions offered.
#include "BestKnown.h"

namespace solver {

// Validation comes first because PushesOfMoves assumes moves that replay without a block; both
// versions then compete in Keep.
bool BestKnown::Offer(const char* source, std::string_view moves) {
    if (!IsValidSolution(board_, moves)) return false;
    Keep(source, moves);
    const std::optional<std::string> walks = MovesForPushes(board_, PushesOfMoves(board_, moves));
    if (walks && *walks != moves) Keep("walks", *walks);
    return true;
}

void BestKnown::Keep(const char* source, std::string_view moves) {
    const SolutionStats stats = AnalyseSolution(board_, moves);
    // Until source_ is set, stats_ describes no solution, so the first one is kept without
    // comparison.
    if (Known() && !Stronger(stats, stats_)) return;
    source_ = source;
    moves_ = moves;
    stats_ = stats;
}

}  // namespace solver

// Following each box through a solution to count its lines and sessions.
#include "SolutionStats.h"

#include <map>

namespace solver {

SolutionStats AnalyseSolution(const Board& board, std::string_view moves) {
    SolutionStats stats;
    stats.moves = static_cast<int>(moves.size());
    // Where each box is now, named by its starting cell.
    std::map<int, int> startOf;
    for (int cell : board.boxes) startOf[cell] = cell;
    std::map<int, int> lines;
    int lastBox = -1, lastDirection = -1;
    for (const Push& push : PushesOfMoves(board, moves)) {
        const int box = startOf[push.from];
        startOf.erase(push.from);
        startOf[push.from + kStep[push.direction]] = box;
        stats.pushes++;
        if (box != lastBox) stats.boxSessions++;
        if (box != lastBox || push.direction != lastDirection) {
            stats.boxLines++;
            lines[box]++;
        }
        lastBox = box;
        lastDirection = push.direction;
    }
    stats.boxesMoved = static_cast<int>(lines.size());
    stats.linesPerBox.assign(lines.begin(), lines.end());
    return stats;
}

bool Stronger(const SolutionStats& a, const SolutionStats& b) {
    if (a.pushes != b.pushes) return a.pushes < b.pushes;
    return a.moves < b.moves;
}

}  // namespace solver

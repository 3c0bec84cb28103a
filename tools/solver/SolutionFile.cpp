// Reading and writing the solutions file.
#include "SolutionFile.h"

#include <sstream>

#include "Board.h"
#include "InputFile.h"
#include "OutputFile.h"

namespace solver {

std::optional<std::vector<std::string>> ReadSolutions(const std::string& path, std::string& error) {
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    if (!text) return std::nullopt;
    std::vector<std::string> solutions;
    std::istringstream in(*text);
    // An empty line still adds an entry, so entry n - 1 stays the solution of level n even when
    // earlier levels have none.
    for (std::string line; std::getline(in, line);) {
        std::string moves;
        for (char letter : line) {
            // Going through the direction's index rewrites each accepted letter in the spelling of
            // kMoveLetters.
            if (DirectionOf(letter) >= 0) moves += kMoveLetters[DirectionOf(letter)];
        }
        solutions.push_back(moves);
    }
    return solutions;
}

std::string WriteSolutions(const std::string& path, const std::vector<std::string>& solutions) {
    std::string text;
    // An empty solution still gets its newline, which keeps later levels on their own lines.
    for (const std::string& moves : solutions) text += moves + '\n';
    return tools::WriteOutputFile(path, text);
}

}  // namespace solver

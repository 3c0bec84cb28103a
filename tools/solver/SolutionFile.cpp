// Reading and writing the solutions file.
#include "SolutionFile.h"

#include <fstream>
#include <sstream>

#include "Board.h"
#include "InputFile.h"

namespace solver {

std::optional<std::vector<std::string>> ReadSolutions(const std::string& path, std::string& error) {
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    if (!text) return std::nullopt;
    std::vector<std::string> solutions;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        std::string moves;
        for (char letter : line) {
            if (DirectionOf(letter) >= 0) moves += kMoveLetter[DirectionOf(letter)];
        }
        solutions.push_back(moves);
    }
    return solutions;
}

bool WriteSolutions(const std::string& path, const std::vector<std::string>& solutions) {
    std::ofstream out(path);
    for (const std::string& moves : solutions) out << moves << '\n';
    out.close();
    return static_cast<bool>(out);
}

}  // namespace solver

// Reading and writing the solutions file.
#include "SolutionFile.h"

#include <fstream>

#include "Board.h"

namespace solver {

std::vector<std::string> ReadSolutions(const std::filesystem::path& path) {
    std::vector<std::string> solutions;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::string moves;
        for (char letter : line) {
            if (DirectionOf(letter) >= 0) moves += kMoveLetter[DirectionOf(letter)];
        }
        solutions.push_back(moves);
    }
    return solutions;
}

bool WriteSolutions(const std::filesystem::path& path, const std::vector<std::string>& solutions) {
    std::ofstream out(path);
    for (const std::string& moves : solutions) out << moves << '\n';
    out.close();
    return static_cast<bool>(out);
}

}  // namespace solver

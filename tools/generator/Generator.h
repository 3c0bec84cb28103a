// Makes one built-in level: draws maps and scatters their boxes until a draw meets every rule
// and the quality wanted of its place in the game.
#pragma once

#include <cstdint>
#include <vector>

#include "Analysis.h"

namespace gen {

struct GeneratedLevel {
    Level start;
    Figures figures;   // judged by its best known solution, which figures.solution holds
    int attempts = 0;  // draws made, the accepted one included
};

// The seed the committed table is drawn from.
constexpr std::uint64_t kTableSeed = 1;

// Level `number` (1 <= number <= kLevelCount), unlike every level in `earlier`; the same seed
// and earlier levels always give the same level.
GeneratedLevel GenerateLevel(int number, std::uint64_t seed,
                             const std::vector<GeneratedLevel>& earlier);

}  // namespace gen

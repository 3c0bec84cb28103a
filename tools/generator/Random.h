// A small seeded random source whose sequence is the same on every platform and library.
#pragma once

#include <cstdint>

namespace gen {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        // splitmix64: every seed gives a full-period, well-mixed sequence.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, n), for n > 0.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A number in [low, high], for low <= high.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True with probability percent / 100.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t state_;
};

}  // namespace gen

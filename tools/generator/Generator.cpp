// The per-level loop of drawing, scattering and judging.
#include "Generator.h"

#include <stdexcept>

#include "Floorplan.h"
#include "ReversePlay.h"

namespace gen {

namespace {

constexpr int kMaxAttempts = 5000;

// Deeper reverse play as the game goes on: more and longer journeys, with more turns.
ScatterPlan PlanFor(int number, const LevelSpec& spec) {
    ScatterPlan plan;
    plan.rounds = spec.goals + number / 4;
    plan.depthWeight = 2;
    plan.turnWeight = 4;
    plan.farWeight = spec.goals >= 20 ? 4 : 1;
    plan.blockWeight = 6;
    plan.maxJourney = spec.goals >= 20 ? 40 : 8 + number / 2;
    return plan;
}

}  // namespace

GeneratedLevel GenerateLevel(int number, std::uint64_t seed) {
    const LevelSpec& spec = kLevelSpecs[number - 1];
    for (int attempt = 0; attempt < kMaxAttempts; attempt++) {
        Random random(seed * 1000003ull + static_cast<std::uint64_t>(number) * 7919ull +
                      static_cast<std::uint64_t>(attempt));
        const std::optional<Level> map = DrawFloorplan(spec, random);
        if (!map) continue;
        const std::optional<Scattered> scattered =
            ScatterBoxes(*map, PlanFor(number, spec), random);
        if (!scattered) continue;
        if (!CheckLevel(scattered->start, spec).empty()) continue;
        const ReplayResult replay = Replay(scattered->start, scattered->solution);
        if (!replay.error.empty()) continue;
        GeneratedLevel level;
        level.start = scattered->start;
        level.solution = scattered->solution;
        level.figures = Measure(level.start, replay);
        level.attempts = attempt + 1;
        return level;
    }
    throw std::runtime_error("level " + std::to_string(number) + ": no draw succeeded");
}

}  // namespace gen

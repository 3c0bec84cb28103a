// The per-level loop of drawing, scattering and judging.
#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Floorplan.h"
#include "ReversePlay.h"

namespace gen {

namespace {

constexpr int kMaxAttempts = 20000;
// The floor of any map the generator draws stays below the table's bound on openness.
constexpr double kMaxDrawnOpenness = 0.30;
// The difficulty aimed at rises in a straight line from the first level's to the last one's; a
// level may stray above it by this share of the figure aimed at, and below it by less, so that
// the floor plans' look is never bought with easier levels.
constexpr double kFirstDifficulty = 2.2, kLastDifficulty = 6.0;
constexpr double kDifficultyAbove = 0.10, kDifficultyBelow = 0.05;
// A designer leaves no room that the puzzle has no use for: at most this share of the floor is
// left unused by the best known solution.
constexpr double kMaxUnusedFloor = 0.40;

// The levels whose goals lie in two or three blocks; every other level has one block.
int GoalBlocksOf(int number) {
    switch (number) {
        case 13:
        case 24:
        case 31:
            return 2;
        case 38:
        case 41:
            return 3;
        default:
            return 1;
    }
}

// A level with many goals needs free floor around them and long journeys to park its boxes.
bool Crowded(const LevelOutline& outline) {
    return outline.goals >= 20;
}

// The layouts take turns so that neighbouring levels look different, and so do the places of
// the goals, on a cycle of another length. After many failed draws the floor may stay more open,
// which leaves the boxes more room.
FloorplanPlan FloorplanFor(int number, const LevelOutline& outline, int attempt) {
    static constexpr Layout kLayouts[3] = {Layout::kRooms, Layout::kCorridors, Layout::kSpurs};
    static constexpr GoalPlace kGoalPlaces[2] = {GoalPlace::kRoom, GoalPlace::kBay};
    FloorplanPlan plan;
    plan.layout = kLayouts[(number - 1) % 3];
    plan.goalBlocks = GoalBlocksOf(number);
    // A row of goals along the way lets boxes in in any order, as an introduction should.
    plan.goalsInRows = number <= kGentleLevels;
    plan.goalPlace = number <= kGentleLevels ? GoalPlace::kAnywhere
                     : plan.goalBlocks > 1   ? GoalPlace::kAnywhere
                                             : kGoalPlaces[number % 2];
    plan.clearance = 1;
    plan.openness = number <= kGentleLevels ? 0.2 : Crowded(outline) ? 0.2 : 0.1;
    plan.openness = std::min(kMaxDrawnOpenness, plan.openness + 0.02 * (attempt / 200));
    plan.wallTries = 600;
    // A few free-standing walls on purpose, most where spurs already break up the floor.
    plan.islands = plan.layout == Layout::kSpurs ? 2 : 1;
    return plan;
}

// How far reverse play takes the boxes, in box lines per box of its own solution, rising from
// level 4 on. That solution is seldom the best known, so this steers the drawing rather than
// sets the difficulty, which TargetDifficulty does.
double JourneyDepth(int number) {
    if (number <= kGentleLevels) return 2.3;
    return 2.5 + 5.5 * (number - kGentleLevels - 1) / (kLevelCount - kGentleLevels - 1);
}

// The difficulty figure aimed at for a level's best known solution.
double TargetDifficulty(int number) {
    return kFirstDifficulty +
           (kLastDifficulty - kFirstDifficulty) * (number - 1) / (kLevelCount - 1);
}

// Deeper reverse play as the game goes on: more journeys, with more turns.
ScatterPlan ScatterFor(int number, const LevelOutline& outline) {
    const double perBox = JourneyDepth(number);
    ScatterPlan plan;
    plan.rounds = outline.goals + static_cast<int>(outline.goals * std::max(0.0, perBox - 3) / 8);
    plan.depthWeight = 1;
    // Below 3.5 lines a box, straight journeys are preferred, except that the introductions'
    // short journeys each want a turn.
    plan.turnWeight =
        number <= kGentleLevels ? 6 : static_cast<int>(std::lround(2 * (perBox - 3.5)));
    plan.farWeight = Crowded(outline) ? 4 : 1;
    plan.blockWeight = 6;
    if (number <= kGentleLevels) {
        // Long enough to take the few boxes through most of the floor.
        plan.maxJourney = 6 + number;
    } else {
        plan.maxJourney = Crowded(outline) ? 40 : 3 + static_cast<int>(2.5 * perBox);
    }
    return plan;
}

}  // namespace

GeneratedLevel GenerateLevel(int number, std::uint64_t seed,
                             const std::vector<GeneratedLevel>& earlier) {
    const LevelOutline& outline = kLevelOutlines[number - 1];
    const bool gentle = number <= kGentleLevels;
    for (int attempt = 0; attempt < kMaxAttempts; attempt++) {
        Random random(seed * 1000003ull + static_cast<std::uint64_t>(number) * 100003ull +
                      static_cast<std::uint64_t>(attempt));
        const FloorplanPlan floorplan = FloorplanFor(number, outline, attempt);
        const std::optional<Level> map = DrawFloorplan(outline, floorplan, random);
        if (!map) continue;
        const std::optional<Scattered> scattered =
            ScatterBoxes(*map, ScatterFor(number, outline), random);
        if (!scattered || !CheckLevel(scattered->start, outline).empty()) continue;
        const Level& start = scattered->start;
        // The cheap judgements first; the solver's search comes last.
        const Figures mapFigures = MeasureMap(start);
        if (mapFigures.goalBlocks != floorplan.goalBlocks ||
            mapFigures.openness > kMaxDrawnOpenness || mapFigures.lonePillars > kMaxLonePillars) {
            continue;
        }
        // The introductions give way to nearest-box-first play; no later level does.
        if (GreedySolves(start) != gentle) continue;
        const bool alike = std::any_of(earlier.begin(), earlier.end(), [&](const auto& other) {
            return Likeness(start, other.start) > kMaxLikeness;
        });
        if (alike) continue;
        // A first look at the solver's solution passes over most draws that cannot fit; the
        // level is then judged by the strongest one the solver finds.
        const auto fits = [number](const Figures& figures) {
            const double wanted = TargetDifficulty(number);
            // Judged against a solution of the solver's, not only the one it was made with,
            // which seldom takes the shortest way.
            return figures.searchSolved && figures.best.AverageLines() >= kMinLinesPerBox &&
                   figures.unusedFloor <= kMaxUnusedFloor &&
                   figures.best.Difficulty() >= (1 - kDifficultyBelow) * wanted &&
                   figures.best.Difficulty() <= (1 + kDifficultyAbove) * wanted;
        };
        if (!fits(Judge(start, scattered->solution, "reverse play", Effort::kQuick))) continue;
        const Figures figures =
            Judge(start, scattered->solution, "reverse play", Effort::kThorough);
        if (!fits(figures)) continue;
        GeneratedLevel level;
        level.start = start;
        level.figures = figures;
        level.attempts = attempt + 1;
        return level;
    }
    throw std::runtime_error("level " + std::to_string(number) + ": no draw succeeded");
}

}  // namespace gen

// The level generator's command line: writes the built-in table and its solutions, or checks them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Generator.h"
#include "TableFile.h"

namespace {

constexpr const char* kUsage =
    "usage: kestrolan-generator [--seed N] [--table FILE] [--solutions FILE] [--check]\n"
    "  Draws the 44 built-in levels from the seed (default 1), writes them into the level\n"
    "  table region of the --table file (default src/VornLevels.cpp of the source tree) and\n"
    "  their solutions into the --solutions file (default levels/solutions.txt).\n"
    "  --check reads both files instead and checks every level and solution.\n";

struct Options {
    std::uint64_t seed = 1;
    std::string table = KESTROLAN_SOURCE_DIR "/src/VornLevels.cpp";
    std::string solutions = KESTROLAN_SOURCE_DIR "/levels/solutions.txt";
    bool check = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--check") {
            options.check = true;
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--table" && hasValue) {
            options.table = argv[++i];
        } else if (arg == "--solutions" && hasValue) {
            options.solutions = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// Figures summed over the table, for the closing report.
struct Totals {
    double openness = 0, maxOpenness = 0, linesPerBox = 0;
    double maxLikeness = 0;  // of two maps, when known
    int boxes = 0, greedyFailsFrom4 = 0, multiBlock = 0;
    void Add(int number, const gen::Figures& figures, int goals) {
        openness += figures.openness;
        maxOpenness = std::max(maxOpenness, figures.openness);
        linesPerBox += figures.linesPerBox;
        boxes += goals;
        if (number >= 4 && figures.greedyWins == 0) greedyFailsFrom4++;
        if (figures.goalBlocks > 1) multiBlock++;
    }
    void Print() const {
        std::printf(
            "table: %d boxes, openness average %.1f%% max %.1f%%, lines/box average %.2f, "
            "greedy fails on %d of levels 4-%d, %d maps with several goal blocks",
            boxes, 100 * openness / kLevelCount, 100 * maxOpenness, linesPerBox / kLevelCount,
            greedyFailsFrom4, kLevelCount, multiBlock);
        if (maxLikeness > 0) std::printf(", two maps at most %.0f%% alike", 100 * maxLikeness);
        std::printf("\n");
    }
};

int Generate(const Options& options) {
    std::vector<gen::GeneratedLevel> levels;
    Totals totals;
    for (int number = 1; number <= kLevelCount; number++) {
        const auto began = std::chrono::steady_clock::now();
        const gen::GeneratedLevel level = gen::GenerateLevel(number, options.seed, levels);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        std::printf("level %2d  %6.2f s  %s  (draw %d)\n", number, took.count(),
                    gen::FiguresLine(level.figures).c_str(), level.attempts);
        std::fflush(stdout);
        totals.Add(number, level.figures, gen::kLevelOutlines[number - 1].goals);
        levels.push_back(level);
    }
    totals.Print();
    std::vector<gen::TableEntry> entries;
    std::vector<std::string> solutions;
    for (std::size_t i = 0; i < levels.size(); i++) {
        entries.push_back({gen::LevelText(levels[i].start), gen::kLevelOutlines[i].goals});
        solutions.push_back(levels[i].solution);
    }
    std::string error = gen::WriteRegion(options.table, gen::TableRegion(entries));
    if (error.empty()) error = gen::WriteSolutions(options.solutions, solutions);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Check(const Options& options) {
    std::string error;
    const auto entries = gen::ReadTable(options.table, error);
    const auto solutions = entries ? gen::ReadSolutions(options.solutions, error) : std::nullopt;
    if (!entries || !solutions) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (entries->size() != kLevelCount || solutions->size() != kLevelCount) {
        std::fprintf(stderr, "%zu levels and %zu solutions, not %d of each\n", entries->size(),
                     solutions->size(), kLevelCount);
        return 1;
    }
    int failures = 0;
    Totals totals;
    std::vector<std::pair<int, gen::Level>> maps;  // the levels checked so far, by number
    for (int number = 1; number <= kLevelCount; number++) {
        const gen::TableEntry& entry = (*entries)[number - 1];
        const gen::LevelOutline& outline = gen::kLevelOutlines[number - 1];
        std::string problem;
        const auto level = gen::ParseLevelText(entry.text, problem);
        gen::ReplayResult replay;
        if (level && entry.goalCount != outline.goals) {
            problem = "goal count " + std::to_string(entry.goalCount);
        } else if (level) {
            problem = gen::CheckLevel(*level, outline);
        }
        if (level && problem.empty()) {
            replay = gen::Replay(*level, (*solutions)[number - 1]);
            if (!replay.error.empty()) problem = "solution: " + replay.error;
        }
        if (!problem.empty()) {
            std::printf("level %2d  FAILS: %s\n", number, problem.c_str());
            failures++;
            continue;
        }
        for (const auto& [otherNumber, other] : maps) {
            const double likeness = gen::Likeness(*level, other);
            totals.maxLikeness = std::max(totals.maxLikeness, likeness);
            if (likeness > gen::kMaxLikeness) {
                std::printf("level %2d  FAILS: %.0f%% like level %d\n", number, 100 * likeness,
                            otherNumber);
                failures++;
            }
        }
        maps.emplace_back(number, *level);
        const gen::Figures figures = gen::Measure(*level, replay);
        std::printf("level %2d  ok  %s\n", number, gen::FiguresLine(figures).c_str());
        totals.Add(number, figures, outline.goals);
    }
    if (failures == 0) totals.Print();
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return options.check ? Check(options) : Generate(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

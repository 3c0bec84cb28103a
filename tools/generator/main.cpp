// The level generator's command line: writes the built-in table and its solutions, or checks them.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Analysis.h"
#include "CommandLine.h"
#include "Generator.h"
#include "OutputFile.h"
#include "SolutionFile.h"
#include "TableFile.h"

namespace {

// Runs one of two jobs over the level table and the solutions file: drawing every level and
// writing both files, or reading both back and testing each level and its solution. Either way the
// levels are taken in ascending number, and their figures gather in a Table, which prints a row
// for each and later judges the rules that concern the whole set. Both jobs end in the same step,
// which prints the totals, writes the difficulty file if one was asked for, and turns the number
// of failures into the exit status.
struct Options {
    std::uint64_t seed = gen::kTableSeed;
    std::string table = KESTROLAN_SOURCE_DIR "/src/VornLevels.cpp";
    std::string solutions = KESTROLAN_SOURCE_DIR "/levels/solutions.txt";
    std::string figures;
    bool check = false;
};

// Declares the options, parses, and only then reads the values, with the defaults taken from
// Options. The help texts repeat those defaults and the number of levels in words, so they have to
// be changed along with them.
Options ParseOptions(int argc, char** argv) {
    tools::CommandLine line(
        "kestrolan-generator",
        "Draws the 44 built-in levels from the seed and writes them into the level table region\n"
        "of the table file and their best known solutions into the solutions file; or, with\n"
        "--check, reads both files and checks every level and solution.");
    line.Option("seed", "N", "The seed to draw from (default: 1, the committed table's).");
    line.Option("table", "FILE",
                "The file with the level table (default: src/VornLevels.cpp "
                "of the source tree).");
    line.Option("solutions", "FILE",
                "The solutions file (default: levels/solutions.txt of the source tree).");
    line.Flag("check", "Check the two files instead of writing them.");
    line.Option("figures", "FILE",
                "Write each level's difficulty to FILE, one line 'N value' per level.");
    line.Parse(argc, argv);

    Options options;
    options.seed = line.Number<std::uint64_t>("seed", options.seed,
                                              "a whole number from 0 to 18446744073709551615");
    options.table = line.Path("table", options.table);
    options.solutions = line.Path("solutions", options.solutions);
    options.figures = line.Path("figures");
    options.check = line.Has("check");
    return options;
}

using gen::kGentleLevels;

// The maps whose goals lie in two or three blocks; the others have one.
constexpr int kSplitGoalMaps = 5, kMaxGoalBlocks = 3;
// Difficulty must rise through the game: its rank correlation with the level number at least.
constexpr double kMinCorrelation = 0.9;

// The figures of every level, and the table's rules that hold across them.
class Table {
public:
    // Levels must be added in ascending number, because the rank correlation in Summarise sees
    // only the order of the entries.
    void Add(int number, const gen::Figures& figures) {
        std::printf("%s", gen::FiguresRow(number, figures).c_str());
        levels_.emplace_back(number, figures);
    }
    void NoteLikeness(double likeness) { maxLikeness_ = std::max(maxLikeness_, likeness); }

    // Prints the totals of the levels added; returns the table-wide rules broken.
    int Summarise() const {
        // With no levels the averages would divide by zero and min_element would yield an end
        // iterator that must not be dereferenced.
        if (levels_.empty()) return 0;
        double openness = 0, maxOpenness = 0, lines = 0, minLines = 1e9;
        // The minimums start far above any expected figure, so that the first level replaces them.
        int minWalls = 1 << 30, maxWalls = 0, minRegion = 1 << 30, maxRegion = 0;
        int split = 0, tooSplit = 0, greedyFails = 0;
        int pillars = 0, maxPillars = 0, islands = 0, minIsland = 1 << 30, maxIsland = 0;
        double unused = 0, maxUnused = 0;
        std::vector<double> difficulty;
        for (const auto& [number, f] : levels_) {
            openness += f.openness;
            maxOpenness = std::max(maxOpenness, f.openness);
            lines += f.best.AverageLines();
            minLines = std::min(minLines, f.best.AverageLines());
            minWalls = std::min(minWalls, f.walls);
            maxWalls = std::max(maxWalls, f.walls);
            minRegion = std::min(minRegion, f.region);
            maxRegion = std::max(maxRegion, f.region);
            // Comparisons add 0 or 1. A map with two or three goal blocks counts as split; one
            // with four counts as split and as too split.
            split += f.goalBlocks > 1;
            tooSplit += f.goalBlocks > kMaxGoalBlocks;
            // The gentle levels are left out, as the greedy player is allowed to solve those.
            greedyFails += number > kGentleLevels && !f.greedySolves;
            difficulty.push_back(f.best.Difficulty());
            unused += f.unusedFloor;
            maxUnused = std::max(maxUnused, f.unusedFloor);
            pillars += f.lonePillars;
            maxPillars = std::max(maxPillars, f.lonePillars);
            islands += static_cast<int>(f.islands.size());
            for (const int size : f.islands) {
                minIsland = std::min(minIsland, size);
                maxIsland = std::max(maxIsland, size);
            }
        }
        const double count = static_cast<double>(levels_.size());
        // Only the difficulties are passed, in level order; the position in the vector stands for
        // the level number.
        const double correlation = gen::RankCorrelation(difficulty);
        std::printf(
            "table: openness average %.1f%% max %.1f%%; walls %d-%d; region %d-%d; lines per box "
            "min %.2f average %.2f; greedy fails on %d of levels %d-%d; %d maps with split goal "
            "blocks; two maps at most %.1f%% alike; difficulty %.2f-%.2f, rank correlation with "
            "the level number %.3f\n",
            100 * openness / count, 100 * maxOpenness, minWalls, maxWalls, minRegion, maxRegion,
            minLines, lines / count, greedyFails, kGentleLevels + 1, kLevelCount, split,
            100 * maxLikeness_, *std::min_element(difficulty.begin(), difficulty.end()),
            *std::max_element(difficulty.begin(), difficulty.end()), correlation);
        std::printf(
            "table: lone pillars %d, %.2f per level, at most %d in a map; islands %d, %.2f "
            "per level",
            pillars, pillars / count, maxPillars, islands, islands / count);
        // Without islands, `minIsland` still holds its starting value of 1 << 30, so the range is
        // printed only when there is one.
        if (islands > 0) std::printf(", of %d to %d cells", minIsland, maxIsland);
        std::printf("; floor the best known solutions leave unused average %.1f%% max %.1f%%\n",
                    100 * unused / count, 100 * maxUnused);
        int broken = 0;
        // Prints a broken rule and counts it, so one run reports every broken rule instead of
        // stopping at the first.
        const auto rule = [&broken](bool kept, const char* what) {
            if (kept) return;
            std::printf("table FAILS: %s\n", what);
            broken++;
        };
        rule(openness / count <= gen::kMaxAverageOpenness && maxOpenness <= gen::kMaxOpenness,
             "the maps are too open");
        // Tests the weakest level, not the average, so a single level below the limit breaks the
        // rule.
        rule(minLines >= gen::kMinLinesPerBox,
             "a level's best known solution has too few box lines");
        // Holds only if every level past the gentle ones was added and defeats the greedy player.
        // A level that Check leaves out lowers the count as well.
        rule(greedyFails == kLevelCount - kGentleLevels, "the greedy player solves a level");
        // The number of split maps must match exactly: with kSplitGoalMaps at 5, four or six break
        // the rule alike.
        rule(split == kSplitGoalMaps && tooSplit == 0,
             "the wrong number of maps with split goal blocks, or too many blocks");
        rule(correlation >= kMinCorrelation, "difficulty does not rise through the game");
        rule(pillars / count <= gen::kMaxAverageLonePillars && maxPillars <= gen::kMaxLonePillars,
             "too many walls stand alone in the floor");
        return broken;
    }

    // One line "N value" per level; an empty string, or why the file could not be written.
    std::string WriteDifficulty(const std::string& path) const {
        std::string text;
        for (const auto& [number, figures] : levels_) {
            char line[64];
            // Level 7 with a difficulty of 12.3456 gives the line "7 12.346".
            std::snprintf(line, sizeof line, "%d %.3f\n", number, figures.best.Difficulty());
            text += line;
        }
        return tools::WriteOutputFile(path, text);
    }

private:
    std::vector<std::pair<int, gen::Figures>> levels_;  // by number
    // The highest likeness of any two maps compared, as a fraction: 0.25 is printed as 25%. It
    // stays 0 until a pair is noted.
    double maxLikeness_ = 0;
};

// Adds the broken table rules to the failures found level by level. The difficulty file is written
// even when there are failures, so the figures can still be studied. Generate has written its two
// files before this point, so there a broken rule shows in the output and the exit status only.
int Finish(const Table& table, const Options& options, int failures) {
    failures += table.Summarise();
    if (!options.figures.empty()) {
        const std::string error = table.WriteDifficulty(options.figures);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return failures == 0 ? 0 : 1;
}

int Generate(const Options& options) {
    std::vector<gen::GeneratedLevel> levels;
    Table table;
    std::printf("%s", gen::FiguresHeader().c_str());
    for (int number = 1; number <= kLevelCount; number++) {
        const auto began = std::chrono::steady_clock::now();
        // The levels drawn so far are an input to the next draw, so the loop has to run in order
        // from level 1.
        const gen::GeneratedLevel level = gen::GenerateLevel(number, options.seed, levels);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        table.Add(number, level.figures);
        std::printf("      level %d: draw %d, %.2f s\n", number, level.attempts, took.count());
        // Shows progress level by level even where stdout is buffered, such as in a pipe.
        std::fflush(stdout);
        // The new level is appended only after this loop, so it is not compared with itself and
        // each pair is noted once: four levels give 0 + 1 + 2 + 3 = 6 pairs.
        for (const gen::GeneratedLevel& other : levels) {
            table.NoteLikeness(gen::Likeness(level.start, other.start));
        }
        levels.push_back(level);
    }
    std::vector<gen::TableEntry> entries;
    std::vector<std::string> solutions;
    for (std::size_t i = 0; i < levels.size(); i++) {
        // The goal count comes from the level's outline, the same value that Check later compares
        // the entry with. Index i belongs to level i + 1.
        entries.push_back({gen::LevelText(levels[i].start), gen::kLevelOutlines[i].goals});
        solutions.push_back(levels[i].figures.solution);
    }
    // Neither file is touched before every level is drawn, so an exception during the drawing
    // leaves both as they were.
    const std::string error =
        gen::WriteTableAndSolutions(options.table, entries, options.solutions, solutions);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return Finish(table, options, 0);
}

int Check(const Options& options) {
    std::string error;
    const auto entries = gen::ReadTable(options.table, error);
    if (!entries) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto read = solver::ReadSolutions(options.solutions, error);
    if (!read) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string>& solutions = *read;
    // The loop below indexes both lists and the outlines by level number, so the sizes must match
    // before it starts.
    if (entries->size() != kLevelCount || solutions.size() != kLevelCount) {
        std::fprintf(stderr, "%zu levels and %zu solutions, not %d of each\n", entries->size(),
                     solutions.size(), kLevelCount);
        return 1;
    }
    int failures = 0;
    Table table;
    std::vector<std::pair<int, gen::Level>> maps;  // the levels checked so far, by number
    std::printf("%s", gen::FiguresHeader().c_str());
    for (int number = 1; number <= kLevelCount; number++) {
        const gen::TableEntry& entry = (*entries)[number - 1];
        const gen::LevelOutline& outline = gen::kLevelOutlines[number - 1];
        const std::string& shipped = solutions[number - 1];
        std::string problem;
        // A text that does not parse must leave its reason in `problem`: from here on an empty
        // `problem` is what permits `*level` to be used. The tests run in turn and stop at the
        // first that fails, so each level reports one problem here.
        const auto level = gen::ParseLevelText(entry.text, problem);
        if (level && entry.goalCount != outline.goals) {
            problem = "goal count " + std::to_string(entry.goalCount);
        } else if (level) {
            problem = gen::CheckLevel(*level, outline);
        }
        if (level && problem.empty() && !solver::IsValidSolution(gen::BoardOf(*level), shipped)) {
            problem = "the solution does not solve it exactly on its last move";
        }
        if (!problem.empty()) {
            std::printf("level %2d  FAILS: %s\n", number, problem.c_str());
            failures++;
            // A level that fails here is kept out of `maps` and the table, since the steps below
            // need a parsed level and a working solution.
            continue;
        }
        for (const auto& [otherNumber, other] : maps) {
            const double likeness = gen::Likeness(*level, other);
            table.NoteLikeness(likeness);
            // Failures are counted per pair, so three maps that are all too alike add three. The
            // level is still judged and added to the table.
            if (likeness > gen::kMaxLikeness) {
                std::printf("level %2d  FAILS: %.0f%% like level %d\n", number, 100 * likeness,
                            otherNumber);
                failures++;
            }
        }
        maps.emplace_back(number, *level);
        const gen::Figures figures = gen::Judge(*level, shipped, "shipped", gen::Effort::kThorough);
        table.Add(number, figures);
        // The shipped solution is handed to Judge as the one to beat. Getting a different one back
        // means that the solutions file no longer holds the best known.
        if (figures.solution != shipped) {
            std::printf("level %2d  FAILS: a stronger solution is known (%s)\n", number,
                        figures.source);
            failures++;
        }
        std::fflush(stdout);
    }
    return Finish(table, options, failures);
}

}  // namespace

// Exceptions from either job end as a message on stderr and status 1, the same status that failed
// checks give.
int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    try {
        return options.check ? Check(options) : Generate(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

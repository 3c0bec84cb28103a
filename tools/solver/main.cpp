// kestrolan-solver: solves the levels within a budget, compares with the shipped solutions,
// plays them greedily, rates their difficulty, and exports or imports them as plain text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BestKnown.h"
#include "Board.h"
#include "CommandLine.h"
#include "Greedy.h"
#include "InputFile.h"
#include "Notation.h"
#include "OutputFile.h"
#include "Search.h"
#include "SolutionFile.h"
#include "SolutionStats.h"
#include "VornLevels.h"

using namespace solver;

namespace {

// One row of the report: the search's stop and what it proved optimal (p: pushes, p+m: pushes,
// then moves); pushes, moves, box lines, returns and boxes moved of the best known solution and
// whose it is; the effort; the greedy player's outcome; the best known solution's difficulty.
constexpr const char* kRowFormat = "%-5s %-13s %-3s %6s %6s %-7s %5s %7s %5s %9s %7s %-6s %5s\n";

// What the command line asked for, with the defaults for whatever it left out. The level numbers
// count from 1 and are checked here only against each other; main checks them against the number
// of levels loaded.
struct Options {
    int first = 1;
    std::optional<int> last;  // nothing: up to the last level
    // Empty: the levels come from the game's table and their solutions from the file in
    // `solutions`. Otherwise both come from this level file, and `solutions` is not read.
    std::string from;
    SearchMode mode = SearchMode::Fast;
    SearchBudget budget;
    bool search = true;
    // KESTROLAN_SOURCE_DIR has to be a string literal set by the build, since it is joined to the
    // rest of the path at compile time.
    std::string solutions = KESTROLAN_SOURCE_DIR "/levels/solutions.txt";
    // Empty here, as in exportPath, means that the file was not asked for and nothing is written.
    std::string write;
    std::string exportPath;
};

// A file that cannot be read, written or used: one line says which and why.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "kestrolan-solver: %s\n", message.c_str());
    std::exit(1);
}

bool AboveZero(double seconds) {
    // Infinity leaves the states alone to bound the search; NaN is no time at all.
    return !std::isnan(seconds) && seconds > 0;
}
// Shares its name with the check for seconds; the number type asked of line.Number picks the
// overload.
bool AboveZero(std::size_t count) {
    return count > 0;
}

// Declares the options, parses, then reads the values, in that order. Values that can be judged
// without the levels are checked here, so a bad one ends the run before any file is read.
Options ParseOptions(tools::CommandLine& line, int argc, char** argv) {
    line.Option("levels", "A[-B]", "The levels to work on (default: all).");
    line.Option("from", "PATH",
                "Read the levels from a plain-text level file instead of the game's table.");
    line.Option("mode", "fast|optimal",
                "fast: weighted A* backwards from the goals, then forwards, for any solution; "
                "optimal: a quarter of the budget for fast, then A* for the fewest pushes, then "
                "moves (default: fast).");
    // The defaults named in this text and the next are those of SearchBudget, and have to be
    // changed together with them.
    line.Option("time", "SECONDS", "Search time per level (default: 10).");
    line.Option("states", "N", "Positions stored per level and search (default: 2000000).");
    line.Flag("no-search", "Only judge the known solutions.");
    line.Option("solutions", "PATH",
                "The shipped solutions (default: levels/solutions.txt of the source).");
    line.Option("write", "PATH",
                "Write the solutions file again, each level's solution replaced by one with "
                "fewer pushes, or as many and fewer moves, when found.");
    line.Option("export", "PATH",
                "Write the levels with their best known solutions as plain text (a device, a "
                "pipe or /dev/stdout is written as it is).");
    line.Parse(argc, argv);

    Options options;
    if (const std::optional<std::string> levels = line.Value("levels")) {
        // With "3-7" the dash is at 1, giving "3" and "7". With "5" there is no dash: substr up to
        // npos takes the whole text, and the last level is the same as the first, so one level is
        // worked on.
        const size_t dash = levels->find('-');
        const std::optional<int> first = tools::NumberOf<int>(levels->substr(0, dash));
        const std::optional<int> last =
            dash == std::string::npos ? first : tools::NumberOf<int>(levels->substr(dash + 1));
        // The dereferences below need both numbers, so they count on BadValue not returning.
        if (!first || !last) line.BadValue("levels", *levels, "a level number or a range A-B");
        if (*last < *first) {
            line.BadValue("levels", *levels, "a range A-B whose end B is not below its start A");
        }
        options.first = *first;
        options.last = *last;
    }
    options.from = line.Path("from");
    if (const std::optional<std::string> mode = line.Value("mode")) {
        if (*mode != "fast" && *mode != "optimal") line.UsageError("unknown mode " + *mode);
        // Only two of the search modes can be chosen here. Optimal stands for the whole sequence
        // of SolveThoroughly, not for a single search in that mode.
        options.mode = *mode == "fast" ? SearchMode::Fast : SearchMode::Optimal;
    }
    options.budget.seconds = line.Number<double>("time", options.budget.seconds,
                                                 "a number of seconds above 0", AboveZero);
    options.budget.maxStates = line.Number<std::size_t>("states", options.budget.maxStates,
                                                        "a whole number above 0", AboveZero);
    options.search = !line.Has("no-search");
    options.solutions = line.Path("solutions", options.solutions);
    options.write = line.Path("write");
    options.exportPath = line.Path("export");
    return options;
}

// Returns the levels in order, level n at index n - 1, from either source. Levels from the table
// start with an empty solution; main fills it in. Any level that cannot be used ends the run, so
// the callers need no check.
std::vector<NotatedLevel> LoadLevels(const Options& options) {
    if (!options.from.empty()) {
        std::string error;
        const std::optional<std::string> text = tools::ReadInputFile(options.from, error);
        if (!text) Fail(error);
        std::optional<std::vector<NotatedLevel>> levels = ImportLevels(*text, error);
        // ImportLevels sees only the text, so the path is put in front here; the error of
        // ReadInputFile already names the file.
        if (!levels) Fail(options.from + ": " + error);
        if (levels->empty()) Fail(options.from + " holds no level");
        for (const NotatedLevel& level : *levels) {
            // An empty string means the level can be worked on; otherwise the text is the middle
            // of the sentence built below.
            const std::string problem = PuzzleProblem(level.board);
            if (!problem.empty()) {
                Fail(options.from + ": level \"" + level.title + "\" " + problem +
                     ", which leaves nothing to solve");
            }
            // Only a notice: the level is kept and solved like the others.
            if (!LevelTextFromBoard(level.board)) {
                std::printf("%s: the game's table cannot draw it (a box or the player on a goal)\n",
                            level.title.c_str());
            }
        }
        return *levels;
    }
    std::vector<NotatedLevel> levels;
    for (int number = 1; number <= kLevelCount; number++) {
        std::optional<Board> board = BoardFromLevelText(kLevelTable[number - 1].text);
        if (!board) Fail("level " + std::to_string(number) + " of the table is malformed");
        levels.push_back({"Kestrolan " + std::to_string(number), *board, ""});
    }
    return levels;
}

// Gives each call the full budget, so the time and state limits hold per level and not for the
// whole run. Anything but Fast takes the thorough way.
SearchResult Search(const Board& board, const Options& options) {
    return options.mode == SearchMode::Fast ? SolveFast(board, options.budget)
                                            : SolveThoroughly(board, options.budget);
}

// Joins the box line counts into one text: boxes starting at (3,2) and (5,4) that took 2 lines and
// 1 line give "(3,2):2 (5,4):1". A box that was never pushed has no entry in linesPerBox and does
// not appear.
std::string PerBox(const SolutionStats& stats) {
    std::string text;
    for (const auto& [cell, lines] : stats.linesPerBox) {
        if (!text.empty()) text += ' ';
        text += "(" + std::to_string(CellX(cell)) + "," + std::to_string(CellY(cell)) +
                "):" + std::to_string(lines);
    }
    return text;
}

}  // namespace

// Gathers one known solution per level, improves those of the chosen range by search and greedy
// play while printing a row for each, then writes the files asked for. `solutions` and the levels'
// own `solution` fields run in parallel: the first feeds the solutions file, the second the
// export.
int main(int argc, char** argv) {
    tools::CommandLine line("kestrolan-solver",
                            "Solves the levels within a budget, compares with the shipped "
                            "solutions, plays\nthem greedily, rates their difficulty, and "
                            "exports or imports them as plain text.");
    const Options options = ParseOptions(line, argc, argv);
    std::vector<NotatedLevel> levels = LoadLevels(options);
    const int count = static_cast<int>(levels.size());
    // Without a level option the range is 1 to count. Past the check below, number - 1 is a valid
    // index for each number in the range.
    const int first = options.first, last = options.last.value_or(count);
    if (first < 1 || last > count || first > last) line.UsageError("no such levels");

    std::vector<std::string> solutions;
    if (options.from.empty()) {
        std::string error;
        std::optional<std::vector<std::string>> shipped = ReadSolutions(options.solutions, error);
        if (!shipped) Fail(error);
        solutions = std::move(*shipped);
    } else {
        for (const NotatedLevel& level : levels) solutions.push_back(level.solution);
    }
    // A shorter solutions file leaves the remaining levels with empty strings, and surplus lines
    // are dropped. From here on there is exactly one entry per level, which the indexing below
    // relies on.
    solutions.resize(count);
    bool improved = false;
    // Goes over all levels, not just the chosen range, because the export writes all of them. The
    // loop below replaces the solution only for levels in the range.
    for (int number = 1; number <= count; number++) {
        if (IsValidSolution(levels[number - 1].board, solutions[number - 1])) {
            levels[number - 1].solution = solutions[number - 1];
        }
    }

    std::printf(kRowFormat, "level", "search", "opt", "pushes", "moves", "best", "lines", "returns",
                "boxes", "expanded", "seconds", "greedy", "diff");
    for (int number = first; number <= last; number++) {
        NotatedLevel& level = levels[number - 1];
        const Board& board = level.board;
        BestKnown best(board);
        const std::string& shipped = solutions[number - 1];
        // An empty entry means that no solution is known for this level, which is not worth a
        // message; only a text that is there and is refused gets one.
        if (!best.Offer("shipped", shipped) && !shipped.empty()) {
            std::printf("level %d: the shipped solution does not replay\n", number);
        }
        // Stays empty with no-search, and the search's columns then show "-".
        std::optional<SearchResult> result;
        if (options.search) {
            result = Search(board, options);
            // The search's moves go through the same replay as any other solution before they can
            // count as best.
            if (result->Solved() && !best.Offer("search", result->moves)) {
                std::printf("level %d: the solver's solution does not replay\n", number);
            }
        }
        // Played even with no-search, so a level without a shipped solution can still get one from
        // here.
        const GreedyResult greedy = PlayGreedy(board);
        if (greedy.solved) best.Offer("greedy", greedy.moves);
        // A level that had no solution counts as improved too. The comparison has to come before
        // the assignment: `shipped` refers to the same element and reads as the new solution
        // afterwards.
        if (best.Known() && best.Moves() != shipped) {
            solutions[number - 1] = best.Moves();
            improved = true;
        }
        level.solution = best.Moves();

        // Takes a plain function pointer, so the lambdas passed to it must not capture anything.
        // The check keeps Stats from being asked for when no solution is known.
        const auto figure = [&best](int (*get)(const SolutionStats&)) {
            return best.Known() ? std::to_string(get(best.Stats())) : std::string("-");
        };
        char seconds[32] = "-", difficulty[32] = "-";
        if (best.Known()) {
            // With 6 box lines, 1 return and 3 boxes moved this prints (6 + 3 x 1) / 3 = 3.00.
            std::snprintf(difficulty, sizeof difficulty, "%.2f", best.Stats().Difficulty());
        }
        if (result) std::snprintf(seconds, sizeof seconds, "%.2f", result->seconds);
        // The strings whose c_str() is passed are temporaries that live until the end of this full
        // expression, so they outlast the printf but must not be kept in pointers beyond it.
        // movesOptimal is tested before optimal because it is the stronger claim.
        std::printf(kRowFormat, std::to_string(number).c_str(),
                    result ? StopName(result->stop) : "-",
                    result ? (result->movesOptimal ? "p+m"
                              : result->optimal    ? "p"
                                                   : "no")
                           : "-",
                    figure([](const SolutionStats& s) { return s.pushes; }).c_str(),
                    figure([](const SolutionStats& s) { return s.moves; }).c_str(), best.Source(),
                    figure([](const SolutionStats& s) { return s.boxLines; }).c_str(),
                    figure([](const SolutionStats& s) { return s.Returns(); }).c_str(),
                    figure([](const SolutionStats& s) { return s.boxesMoved; }).c_str(),
                    result ? std::to_string(result->expanded).c_str() : "-", seconds,
                    greedy.solved ? "solves" : "fails", difficulty);
        if (best.Known()) std::printf("      lines per box: %s\n", PerBox(best.Stats()).c_str());
        // The report goes out as it is made: one that cannot be written ends the run, instead
        // of the run ending as if it had been read.
        line.FlushOutput("the report");
    }

    if (!options.write.empty()) {
        // Every line written has to replay on its own level.
        for (int number = 1; number <= count; number++) {
            if (!solutions[number - 1].empty() &&
                !IsValidSolution(levels[number - 1].board, solutions[number - 1])) {
                std::fprintf(stderr, "level %d: not writing a solution that does not replay\n",
                             number);
                // Cleared, not erased: the level keeps an empty line, and the solutions after it
                // stay on the lines of their own levels.
                solutions[number - 1].clear();
            }
        }
        // Writes all levels, including those outside the chosen range, and does so even when
        // nothing improved; the message then says so.
        const std::string error = WriteSolutions(options.write, solutions);
        if (!error.empty()) Fail(error);
        std::printf("wrote %s%s\n", options.write.c_str(),
                    improved ? " (with improvements)" : " (no improvement)");
    }
    if (!options.exportPath.empty()) {
        // The export also holds every loaded level, whatever range was worked on, which is why the
        // message gives `count`.
        const std::string error = tools::WriteOutputFile(options.exportPath, ExportLevels(levels));
        if (!error.empty()) Fail(error);
        std::printf("exported %d levels to %s\n", count, options.exportPath.c_str());
    }
    // The messages about the written and exported files come after the last flush in the loop, so
    // they need one of their own before success is returned.
    line.FlushOutput("the report");
    return 0;
}

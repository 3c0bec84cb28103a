// `make bench`: the view's benchmarks, then the whole program's start-up against a bare Qt window,
// and a summary of every figure beside its floor, one line each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Application.h"
#include "GameBoard.h"
#include "RealWindow.h"
#include "Startup.h"
#include "ViewImage.h"

namespace {

// Whether a run was stopped by an error or skipped, and so has no time to report. Google Benchmark
// 1.8 replaced the flag `error_occurred` by `skipped`, which also covers a run skipped on purpose.
template <typename Run>
bool HasNoTime(const Run& run) {
    if constexpr (requires { run.skipped; }) {
        return run.skipped;
    } else {
        return run.error_occurred;
    }
}

// Reports as the console does, and keeps each benchmark's median for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double microseconds;
        double moves;  // the counter of that name, 0 without one
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median" || HasNoTime(run)) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const auto moves = run.counters.find("moves");
            medians[name] = {run.GetAdjustedRealTime() * Scale(run.time_unit),
                             moves == run.counters.end() ? 0 : moves->second.value};
        }
    }

    std::map<std::string, Median> medians;

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1;
            case benchmark::kMillisecond:
                return 1e3;
            case benchmark::kSecond:
                return 1e6;
        }
        return 1;
    }
};

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 10 ? "%.1f" : value >= 1 ? "%.2f" : "%.3f", value);
    return text;
}

void PrintLine(const std::string& name, double value, double floor, const char* unit) {
    std::printf("%s: %s %s (floor %s %s, ratio %.2f)\n", name.c_str(), Figure(value).c_str(), unit,
                Figure(floor).c_str(), unit, value / floor);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct StartupFigures {
    StartupRun game;
    StartupRun floor;
};

// `runs` of each program, interleaved in the order game, floor, floor, game, ... so that a
// machine growing busier or calmer weighs on both alike; the medians of each.
StartupFigures CompareStartups(int runs) {
    TemporaryFolder logs("kestrolan-bench-display");
    VirtualDisplay display(logs.Path() / "xvfb.log");

    ProgramFolder folder;
    VornView title{BRect(0, 20, 400, 440)};
    title.Draw(title.Bounds());
    const QImage titleScreen = ViewImage(title).copy();
    QImage picture(titleScreen.size(), QImage::Format_RGB32);
    picture.fill(QColor(20, 20, 80));

    std::vector<double> gameTimes, gameMemory, floorTimes, floorMemory;
    const auto measure = [&](bool game) {
        const StartupRun run = game ? MeasureStartup(display, KESTROLAN_PROGRAM, titleScreen)
                                    : MeasureStartup(display, KESTROLAN_BARE_WINDOW, picture);
        (game ? gameTimes : floorTimes).push_back(run.milliseconds);
        (game ? gameMemory : floorMemory).push_back(run.mebibytes);
    };
    // One of each first, unmeasured: the first start of a program reads its files from disk.
    MeasureStartup(display, KESTROLAN_PROGRAM, titleScreen);
    MeasureStartup(display, KESTROLAN_BARE_WINDOW, picture);
    for (int i = 0; i < runs; i++) {
        measure(i % 2 == 0);
        measure(i % 2 != 0);
    }
    return {{Median(gameTimes), Median(gameMemory)}, {Median(floorTimes), Median(floorMemory)}};
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    // Where the shipped solutions are read from.
    setenv("KESTROLAN_SOURCE_DIR", KESTROLAN_SOURCE_DIR, /*overwrite=*/0);
    int startupRuns = 15;
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--startup_runs=", 15) == 0) {
            startupRuns = std::atoi(argv[i] + 15);
        } else {
            std::fprintf(stderr,
                         "%s: unknown argument %s (besides Google Benchmark's own, only "
                         "--startup_runs=N)\n",
                         argv[0], argv[i]);
            return 2;
        }
    }
    BApplication application("application/x-vnd.Dunforth-Kestrolan-Bench");

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    if (startupRuns > 0) {
        const StartupFigures startup = CompareStartups(startupRuns);
        PrintLine("startup", startup.game.milliseconds, startup.floor.milliseconds, "ms");
        PrintLine("peak memory", startup.game.mebibytes, startup.floor.mebibytes, "MiB");
    }
    const auto& m = reporter.medians;
    const auto line = [&](const char* name, const char* figure, const char* floor) {
        if (m.count(figure) && m.count(floor)) {
            PrintLine(name, m.at(figure).microseconds, m.at(floor).microseconds, "µs");
        }
    };
    line("move, a step", "DoMoveStep", "FloorMove/2");
    line("move, a push", "DoMovePush", "FloorMove/3");
    line("move, blocked", "DoMoveBlocked", "FloorMove/0");
    // A solution's floor: a step's pixels for every move, and the two whole views of the new
    // game and the next level.
    if (m.count("Solution") && m.count("FloorMove/2") && m.count("FloorWholeView")) {
        const double moves = m.at("Solution").moves;
        PrintLine(
            "move, over level 1's solution", m.at("Solution").microseconds / moves,
            m.at("FloorMove/2").microseconds + 2 * m.at("FloorWholeView").microseconds / moves,
            "µs");
    }
    line("Redraw", "Redraw", "FloorWholeView");
    line("title screen", "TitleDraw", "FloorWholeView");
    line("DrawStats", "DrawStats", "FloorMove/0");
    line("GetLevelData", "GetLevelData", "FloorLevel");
    return 0;
}

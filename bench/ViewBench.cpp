// The game view's painting, timed headless: moves, a whole solution, the screens, the status line
// and level loading; and beside each, the floor of simply writing the pixels it changes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cstring>
#include <memory>

#include "GameBoard.h"
#include "ViewImage.h"

namespace {

// The view's own image size, and the parts of it that a move repaints.
constexpr int kWidth = 401;
constexpr int kHeight = 421;
constexpr int kStatusTop = 400;
constexpr int kMovesLeft = 270;

// A view on a board of its own, painted once as a level load paints it. Every board keeps a goal
// free, so that no move completes it.
struct Room {
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView view{BRect(0, 20, 400, 440)};

    explicit Room(const std::vector<std::string>& rows) {
        PlaceBoard(view, rows);
        view.Redraw();
    }

    // Keeps the moves count at four digits however long a benchmark runs, so that every
    // iteration draws a count of the same width and a new one each time.
    void WrapMoves() {
        if (view.moves >= 9999) view.moves = 1000;
    }
};

void DoMoveStep(benchmark::State& state) {
    Room room({"########", "#  @   #", "#    $.#", "########"});
    room.view.moves = 1000;
    char direction = 'r';
    for (auto _ : state) {
        room.view.DoMove(direction);
        direction = direction == 'r' ? 'l' : 'r';
        room.WrapMoves();
    }
}

// The box goes from floor to floor, so that only the moves field of the status line changes;
// each iteration puts the box and the player back first.
void DoMovePush(benchmark::State& state) {
    Room room({"#######", "# @$  #", "#   . #", "#######"});
    room.view.moves = 1000;
    CellCode start[kCellCount];
    std::memcpy(start, room.view.board, sizeof start);
    const int32 startX = room.view.playerX;
    for (auto _ : state) {
        std::memcpy(room.view.board, start, sizeof start);
        room.view.playerX = startX;
        room.view.DoMove('r');
        room.WrapMoves();
    }
}

void DoMoveBlocked(benchmark::State& state) {
    Room room({"#######", "#@ $. #", "#######"});
    room.view.moves = 1000;
    for (auto _ : state) {
        room.view.DoMove('u');
        room.WrapMoves();
    }
}

// A whole level played by its shipped solution, from the new game's full repaint to the next
// level's; the time per move is the figure that counts.
void Solution(benchmark::State& state) {
    ProgramFolder folder;
    AlertRecorder alerts;
    VornView view{BRect(0, 20, 400, 440)};
    const std::string moves = ShippedSolutions().at(0);
    for (auto _ : state) {
        view.StartGame();
        for (char move : moves) view.DoMove(move);
    }
    if (view.level != 2) state.SkipWithError("the shipped solution did not complete level 1");
    state.counters["moves"] = static_cast<double>(moves.size());
}

void Redraw(benchmark::State& state) {
    Room room({"#####", "#@$.#", "#####"});
    room.view.StartGame();
    for (auto _ : state) room.view.Redraw();
}

void TitleDraw(benchmark::State& state) {
    Room room({"#####", "#@$.#", "#####"});
    room.view.inGame = false;
    for (int level = 1; level <= kLevelCount; level += 3) {
        room.view.levelsCompleted[level - 1] = static_cast<uint8>(level);
    }
    for (auto _ : state) room.view.Draw(room.view.Bounds());
}

// The status line after a move: a new count, erased from the moves field.
void DrawStats(benchmark::State& state) {
    Room room({"#####", "#@$.#", "#####"});
    room.view.moves = 1000;
    for (auto _ : state) {
        room.view.moves++;
        room.view.DrawStats();
        room.WrapMoves();
    }
}

void GetLevelData(benchmark::State& state) {
    Room room({"#####", "#@$.#", "#####"});
    uint8 level = 1;
    for (auto _ : state) {
        room.view.level = level;
        room.view.GetLevelData();
        level = static_cast<uint8>(level % kLevelCount + 1);
    }
}

// The floors: copying, from an image that holds them, exactly the pixels that the call above
// changes, row by row as a painter would write them.
struct PixelCopy {
    QImage from{kWidth, kHeight, QImage::Format_RGB32};
    QImage to{kWidth, kHeight, QImage::Format_RGB32};

    PixelCopy() {
        from.fill(Qt::gray);
        to.fill(Qt::white);
    }
    void Copy(int left, int top, int width, int height) {
        const auto* source = reinterpret_cast<const QRgb*>(from.constBits());
        auto* target = reinterpret_cast<QRgb*>(to.bits());
        for (int y = top; y < top + height; y++) {
            std::memcpy(target + y * kWidth + left, source + y * kWidth + left,
                        static_cast<size_t>(width) * sizeof(QRgb));
        }
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
};

// `cells` board cells and the status line from the moves field on.
void FloorMove(benchmark::State& state) {
    PixelCopy pixels;
    const int cells = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int cell = 0; cell < cells; cell++) pixels.Copy(20 * (cell + 3), 20, 20, 20);
        pixels.Copy(kMovesLeft, kStatusTop, kWidth - kMovesLeft, kHeight - kStatusTop);
    }
}

void FloorWholeView(benchmark::State& state) {
    PixelCopy pixels;
    for (auto _ : state) pixels.Copy(0, 0, kWidth, kHeight);
}

// The level's 400 cells read from its text into the board and the temporary game save.
void FloorLevel(benchmark::State& state) {
    CellCode board[kCellCount];
    CellCode saved[kCellCount];
    int level = 0;
    for (auto _ : state) {
        const char* text = kLevelTable[level].text;
        for (int x = 0; x < kBoardSize; x++) {
            for (int y = 0; y < kBoardSize; y++) {
                board[CellIndex(x, y)] = static_cast<CellCode>(text[kLevelRowStride * y + x] - '0');
            }
        }
        std::memcpy(saved, board, sizeof saved);
        benchmark::DoNotOptimize(saved);
        benchmark::ClobberMemory();
        level = (level + 1) % kLevelCount;
    }
}

}  // namespace

// Each is repeated, and its median is what the summary reports.
#define VIEW_BENCHMARK(function) \
    BENCHMARK(function)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly()

VIEW_BENCHMARK(DoMoveStep);
VIEW_BENCHMARK(DoMovePush);
VIEW_BENCHMARK(DoMoveBlocked);
VIEW_BENCHMARK(Solution);
VIEW_BENCHMARK(Redraw);
VIEW_BENCHMARK(TitleDraw);
VIEW_BENCHMARK(DrawStats);
VIEW_BENCHMARK(GetLevelData);
VIEW_BENCHMARK(FloorMove)->Arg(0)->Arg(2)->Arg(3);
VIEW_BENCHMARK(FloorWholeView);
VIEW_BENCHMARK(FloorLevel);

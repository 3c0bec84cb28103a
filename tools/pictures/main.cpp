// kestrolan-pictures: draws the levels, the icon and the window with the game's own painters, and
// charts a figure per level.
#include <stdlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Application.h"
#include "Chart.h"
#include "Icon.h"
#include "InputFile.h"
#include "KitTesting.h"
#include "OutputFile.h"
#include "Sheet.h"
#include "SolutionFile.h"
#include "VornView.h"
#include "WindowPicture.h"

namespace {

constexpr const char* kUsage =
    "usage: kestrolan-pictures COMMAND\n"
    "  sheet OUT.png                  all 44 start positions\n"
    "  level N OUT.png [MOVES]        level N after the first MOVES moves of its shipped\n"
    "                                 solution (default 0: the start)\n"
    "  chart FIGURES OUT.png TITLE    a bar chart of FIGURES: one line per level, 'N value'\n"
    "  icons FOLDER NAME              the program's icon as FOLDER/scalable/apps/NAME.svg and\n"
    "                                 FOLDER/SxS/apps/NAME.png for each size S of kIconSizes\n"
    "  window OUT.png                 the game's window at its title screen and in play\n";

// The sizes that desktops look for in an icon theme, besides the scalable one.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// What ends a run early: main says it, removes the scratch folder, and exits with `status`.
struct Failure {
    std::string message;
    int status;
};

// A command line that cannot be followed: the usage follows the reason.
[[noreturn]] void UsageError(const std::string& message) {
    throw Failure{message + "\n" + kUsage, 2};
}

// A file that cannot be read or written: one line says which and why.
[[noreturn]] void Fail(const std::string& message) {
    throw Failure{message + "\n", 1};
}

void Write(const std::string& path, std::string_view content) {
    const std::string error = tools::WriteOutputFile(path, content);
    if (!error.empty()) Fail(error);
}

void Save(const QImage& image, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) Fail("cannot encode the picture for " + path);
    Write(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    std::printf("wrote %s (%d x %d)\n", path.c_str(), image.width(), image.height());
}

std::vector<std::string> ShippedSolutions() {
    const std::string path = KESTROLAN_SOURCE_DIR "/levels/solutions.txt";
    std::string error;
    const std::optional<std::vector<std::string>> solutions = solver::ReadSolutions(path, error);
    if (!solutions) Fail(error);
    if (solutions->size() != kLevelCount) {
        Fail(path + " holds " + std::to_string(solutions->size()) + " solutions, not " +
             std::to_string(kLevelCount));
    }
    return *solutions;
}

void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Fail("cannot make the folder " + folder.string() + ": " + error.message());
}

void WriteIcons(VornView& view, const std::filesystem::path& folder, const std::string& name) {
    const QImage pixels = IconPixels(view);
    const std::filesystem::path scalable = folder / "scalable" / "apps";
    MakeFolder(scalable);
    const std::string svgPath = (scalable / (name + ".svg")).string();
    Write(svgPath, IconSvg(pixels));
    std::printf("wrote %s\n", svgPath.c_str());
    for (const int size : kIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / sizeName / "apps";
        MakeFolder(apps);
        Save(IconAtSize(pixels, size), (apps / (name + ".png")).string());
    }
}

int LevelNumber(const std::string& text) {
    const int number = std::atoi(text.c_str());
    if (number < 1 || number > kLevelCount) UsageError("no level " + text);
    return number;
}

// Each line "N value", N counting up from 1; a value the chart cannot scale is refused.
std::vector<double> ReadFigures(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = tools::ReadInputFile(path, error);
    if (!text) Fail(error);
    std::vector<double> figures;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const std::string where = path + " line " + std::to_string(figures.size() + 1);
        std::istringstream fields(line);
        int number = 0;
        std::string word, rest;
        if (!(fields >> number >> word) || fields >> rest) {
            Fail(where + " is not \"N value\"");
        }
        if (number != static_cast<int>(figures.size()) + 1) Fail(where + ": levels out of order");
        double value = 0;
        const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (failed != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
            std::abs(value) > kMaxChartFigure) {
            Fail(where + ": " + word + " is not a number the chart can scale");
        }
        figures.push_back(value);
    }
    if (figures.empty()) Fail(path + " holds no figures");
    return figures;
}

// Draws what the command line asks for; the game's view keeps its progress file in `scratch`.
void Draw(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    // The game's view makes its own folder the working directory: paths are taken from here.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    const auto fromStart = [&](const std::string& path) { return (startFolder / path).string(); };

    be_app->SetExecutablePath((scratch / "kestrolan").c_str());
    VornView view(BRect(0, 20, 400, 440));

    if (args[0] == "sheet" && args.size() == 2) {
        Save(LevelSheet(view, 6), fromStart(args[1]));
    } else if (args[0] == "level" && (args.size() == 3 || args.size() == 4)) {
        const int number = LevelNumber(args[1]);
        std::string moves = ShippedSolutions()[number - 1];
        moves = moves.substr(0, args.size() == 4 ? std::strtoul(args[3].c_str(), nullptr, 10) : 0);
        Save(LevelPicture(view, number, moves), fromStart(args[2]));
    } else if (args[0] == "chart" && args.size() == 4) {
        Save(FigureChart(ReadFigures(fromStart(args[1])), args[3]), fromStart(args[2]));
    } else if (args[0] == "icons" && args.size() == 3) {
        WriteIcons(view, fromStart(args[1]), args[2]);
    } else if (args[0] == "window" && args.size() == 2) {
        Save(WindowsInPlay(ShippedSolutions()), fromStart(args[1]));
    } else {
        UsageError("unknown command or wrong arguments");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // It draws offscreen, as a step of the build among others: it must say nothing of its own
    // and leave nothing behind.
    UseOffscreenPlatform();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fprintf(stderr, "kestrolan-pictures: no command\n%s", kUsage);
        return 2;
    }
    BApplication application("application/x-vnd.Dunforth-Kestrolan-Pictures");
    // The view keeps its progress file in a folder of its own, never the player's, made fresh
    // for each run and removed however the run ends.
    std::string scratch =
        (std::filesystem::temp_directory_path() / "kestrolan-pictures-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "kestrolan-pictures: cannot make a scratch folder in %s: %s\n",
                     std::filesystem::temp_directory_path().c_str(), std::strerror(errno));
        return 1;
    }
    int status = 0;
    try {
        Draw(args, scratch);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kestrolan-pictures: %s", failure.message.c_str());
        status = failure.status;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}

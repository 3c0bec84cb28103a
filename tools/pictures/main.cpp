// kestrolan-pictures: draws the levels, the icon and the window with the game's own painters, and
// charts a figure per level.
#include <stdlib.h>
#include <sys/stat.h>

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
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Application.h"
#include "Chart.h"
#include "CommandLine.h"
#include "Icon.h"
#include "InputFile.h"
#include "KitTesting.h"
#include "OutputFile.h"
#include "Sheet.h"
#include "SolutionFile.h"
#include "VornView.h"
#include "WindowPicture.h"

namespace {

constexpr const char* kSummary =
    "Draws with the game's own painters, for the command given:\n"
    "  sheet OUT.png                all 44 start positions\n"
    "  level N OUT.png [MOVES]      level N after the first MOVES moves of its shipped solution\n"
    "                               (default 0: the start)\n"
    "  chart FIGURES OUT.png TITLE  a bar chart of FIGURES: one line per level, 'N value'\n"
    "  icons FOLDER NAME            the program's icon as FOLDER/scalable/apps/NAME.svg and\n"
    "                               FOLDER/SxS/apps/NAME.png for each size S the desktops use\n"
    "  window OUT.png               the game's window at its title screen and in play\n"
    "A device, a pipe or /dev/stdout given as OUT.png is written as it is. The game's progress\n"
    "file goes to a folder of the tool's own in TMPDIR (or /tmp), removed afterwards.";

enum class Drawing { kSheet, kLevel, kChart, kIcons, kWindow };

// Each command with what it draws, and the fewest and the most arguments it takes after its name.
struct Command {
    const char* name;
    Drawing drawing;
    size_t fewest, most;
};
constexpr Command kCommands[] = {
    {"sheet", Drawing::kSheet, 1, 1},   {"level", Drawing::kLevel, 2, 3},
    {"chart", Drawing::kChart, 3, 3},   {"icons", Drawing::kIcons, 2, 2},
    {"window", Drawing::kWindow, 1, 1},
};

// A command line checked whole: what to draw, the arguments after the command's name (as many
// as it takes), and for a level its number and how many moves of its solution to play first.
struct Request {
    Drawing drawing;
    std::vector<std::string> arguments;
    int level = 0;  // 1 <= level <= kLevelCount
    std::size_t moves = 0;
};

// The sizes that desktops look for in an icon theme, besides the scalable one.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// A file that cannot be read or written, which ends a run early: main says it in one line,
// removes the scratch folder, and exits with status 1.
struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) {
    throw Failure{message};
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

// The request of the command line, checked so that drawing meets no mistake of it: one ends the
// run with one line and the help.
Request RequestOf(const tools::CommandLine& line) {
    const std::vector<std::string>& args = line.Arguments();
    if (args.empty()) line.UsageError("no command");
    const Command* command = nullptr;
    for (const Command& known : kCommands) {
        if (args[0] == known.name) command = &known;
    }
    if (command == nullptr) line.UsageError("unknown command " + args[0]);
    Request request{command->drawing, {args.begin() + 1, args.end()}};
    if (request.arguments.size() < command->fewest || request.arguments.size() > command->most) {
        line.UsageError("wrong number of arguments for " + args[0]);
    }
    if (request.drawing == Drawing::kLevel) {
        const std::string& number = request.arguments[0];
        const std::optional<int> level = tools::NumberOf<int>(number);
        if (!level || *level < 1 || *level > kLevelCount) line.UsageError("no level " + number);
        request.level = *level;
        if (request.arguments.size() == 3) {
            const std::string& count = request.arguments[2];
            const std::optional<std::size_t> moves = tools::NumberOf<std::size_t>(count);
            if (!moves) line.UsageError("the count of moves " + count + " is no whole number");
            request.moves = *moves;
        }
    }
    return request;
}

// Draws what the request asks for; the game's view keeps its progress file in `scratch`.
void Draw(const Request& request, const std::filesystem::path& scratch) {
    // The game's view makes its own folder the working directory: paths are taken from here.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    const auto fromStart = [&](const std::string& path) { return (startFolder / path).string(); };

    be_app->SetExecutablePath((scratch / "kestrolan").c_str());
    VornView view(BRect(0, 20, 400, 440));

    const std::vector<std::string>& args = request.arguments;
    switch (request.drawing) {
        case Drawing::kSheet:
            Save(LevelSheet(view, 6), fromStart(args[0]));
            return;
        case Drawing::kLevel: {
            const std::string moves =
                ShippedSolutions()[request.level - 1].substr(0, request.moves);
            Save(LevelPicture(view, request.level, moves), fromStart(args[1]));
            return;
        }
        case Drawing::kChart:
            Save(FigureChart(ReadFigures(fromStart(args[0])), args[2]), fromStart(args[1]));
            return;
        case Drawing::kIcons:
            WriteIcons(view, fromStart(args[0]), args[1]);
            return;
        case Drawing::kWindow:
            Save(WindowsInPlay(ShippedSolutions()), fromStart(args[0]));
            return;
    }
}

// The folder that holds the run's scratch folder and the kit's runtime folder: TMPDIR, made
// absolute so that the run keeps to it wherever the game's view takes the working directory, or
// /tmp when TMPDIR is unset. Nothing, with one line said, when TMPDIR names no folder.
std::optional<std::filesystem::path> TemporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    if (named == nullptr || *named == '\0') return std::filesystem::path("/tmp");
    struct stat info {};
    const int cause = stat(named, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(named, error);
    if (cause != 0 || error) {
        std::fprintf(stderr,
                     "kestrolan-pictures: TMPDIR=%s names no folder it can use (%s): set it to a "
                     "folder that can be written, or unset it\n",
                     named, std::strerror(cause != 0 ? cause : error.value()));
        return std::nullopt;
    }
    // What the kit and Qt make for the run follows TMPDIR too.
    setenv("TMPDIR", folder.c_str(), 1);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    tools::CommandLine line("kestrolan-pictures", kSummary);
    line.Positional("COMMAND", "COMMAND [ARGUMENTS...]", "One of the commands above.");
    line.Parse(argc, argv);
    const Request request = RequestOf(line);
    const std::optional<std::filesystem::path> temporary = TemporaryFolder();
    if (!temporary) return 1;
    // The view keeps its progress file in a folder of its own, never the player's, made fresh
    // for each run and removed however the run ends.
    std::string scratch = (*temporary / "kestrolan-pictures-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "kestrolan-pictures: cannot make a scratch folder in %s: %s\n",
                     temporary->c_str(), std::strerror(errno));
        return 1;
    }
    // It draws offscreen, as a step of the build among others: it must say nothing of its own
    // and leave nothing behind.
    UseOffscreenPlatform();
    int status = 0;
    {
        BApplication application("application/x-vnd.Dunforth-Kestrolan-Pictures");
        try {
            Draw(request, scratch);
        } catch (const Failure& failure) {
            std::fprintf(stderr, "kestrolan-pictures: %s\n", failure.message.c_str());
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}

// kestrolan-pictures: draws the levels, the icon and the window with the game's own painters, and
// charts a figure per level.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Chart.h"
#include "Icon.h"
#include "KitTesting.h"
#include "Sheet.h"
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

// What stops the tool, said on stderr once its scratch folder is gone.
struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) {
    throw Failure{message};
}

// A fresh folder for the view's progress file, never the player's, removed with what is in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrolan-pictures-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder in " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void Save(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG")) Fail("cannot write " + path);
    std::printf("wrote %s (%d x %d)\n", path.c_str(), image.width(), image.height());
}

std::vector<std::string> ShippedSolutions() {
    std::ifstream in(KESTROLAN_SOURCE_DIR "/levels/solutions.txt");
    std::vector<std::string> solutions;
    for (std::string line; std::getline(in, line);) solutions.push_back(line);
    if (solutions.size() != kLevelCount) Fail("cannot read the shipped solutions");
    return solutions;
}

void WriteIcons(VornView& view, const std::filesystem::path& folder, const std::string& name) {
    const QImage pixels = IconPixels(view);
    const std::filesystem::path scalable = folder / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    const std::string svgPath = (scalable / (name + ".svg")).string();
    std::ofstream(svgPath, std::ios::binary) << IconSvg(pixels);
    std::printf("wrote %s\n", svgPath.c_str());
    for (const int size : kIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / sizeName / "apps";
        std::filesystem::create_directories(apps);
        Save(IconAtSize(pixels, size), (apps / (name + ".png")).string());
    }
}

int LevelNumber(const std::string& text) {
    const int number = std::atoi(text.c_str());
    if (number < 1 || number > kLevelCount) Fail("no level " + text);
    return number;
}

std::vector<double> ReadFigures(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::vector<double> figures;
    int number;
    double value;
    while (in >> number >> value) {
        if (number != static_cast<int>(figures.size()) + 1) Fail(path + ": levels out of order");
        figures.push_back(value);
    }
    if (figures.empty()) Fail(path + " holds no figures");
    return figures;
}

// Does what `args` ask, through a view of the game's own.
void Draw(const std::vector<std::string>& args) {
    if (args.empty()) Fail("no command");
    // The game's view makes its own folder the working directory: paths are taken from here.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    const auto fromStart = [&](const std::string& path) { return (startFolder / path).string(); };

    BApplication application("application/x-vnd.Dunforth-Kestrolan-Pictures");
    const ScratchFolder scratch;
    application.SetExecutablePath((scratch.Path() / "kestrolan").c_str());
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
        Fail("unknown command or wrong arguments");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // It draws offscreen, as a step of the build among others: it must say nothing of its own
    // and leave nothing behind.
    UseOffscreenPlatform();
    try {
        Draw(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kestrolan-pictures: %s\n%s", failure.message.c_str(), kUsage);
        return 2;
    }
    return 0;
}

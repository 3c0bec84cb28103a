// The program's icon: a box on its goal with the player beside it, as the game paints them.
#include "Icon.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "ViewImage.h"
#include "VornView.h"

namespace {

// The scene, one string per row of cells: the player beside a box that it has pushed onto its
// goal against the wall; '#' wall, '@' the player, '*' a box on its goal.
constexpr const char* kScene[] = {"###", "@*#", "###"};
constexpr int kSceneRows = std::size(kScene);
// The square around the scene: large sizes are whole multiples of it, and so stay sharp.
constexpr int kCanvas = 64;

}  // namespace

QImage IconPixels(VornView& view) {
    std::fill(std::begin(view.board), std::end(view.board), CELL_BLANK);
    view.endCount = 0;
    int columns = 0;
    for (int y = 0; y < kSceneRows; y++) {
        const std::string row = kScene[y];
        columns = std::max(columns, static_cast<int>(row.size()));
        for (int x = 0; x < static_cast<int>(row.size()); x++) {
            switch (row[x]) {
                case '#':
                    view.board[CellIndex(x, y)] = CELL_CHUNK;
                    break;
                case '@':
                    view.board[CellIndex(x, y)] = CELL_PLAYER;
                    break;
                case '*':
                    view.board[CellIndex(x, y)] = CELL_BOX;
                    view.ends[view.endCount][0] = static_cast<uint8>(x);
                    view.ends[view.endCount][1] = static_cast<uint8>(y);
                    view.endCount++;
                    break;
                default:
                    break;
            }
        }
    }
    view.Redraw();
    const QImage cells = ViewImage(view).copy(0, 0, columns * kCellSize, kSceneRows * kCellSize);

    QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage((kCanvas - cells.width()) / 2, (kCanvas - cells.height()) / 2, cells);
    return canvas;
}

QImage IconAtSize(const QImage& pixels, int size) {
    // Pixels first grow as sharp squares to the nearest whole multiple at or above the size;
    // only the last step down to the size blends, and it blends premultiplied, so that the
    // transparent surround leaves no dark fringe.
    const int multiple = std::max(1, (size + pixels.width() - 1) / pixels.width());
    const QImage sharp =
        pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(pixels.size() * multiple, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return sharp.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

std::string IconSvg(const QImage& pixels) {
    // Runs of one colour along each row; a run that repeats in the rows below grows into one
    // taller rectangle.
    struct Rect {
        int x, y, width, height;
        QRgb color;
    };
    std::vector<Rect> done;
    std::map<std::tuple<int, int, QRgb>, Rect> open;  // by first column, width and colour
    for (int y = 0; y <= pixels.height(); y++) {
        std::map<std::tuple<int, int, QRgb>, Rect> next;
        for (int x = 0; y < pixels.height() && x < pixels.width();) {
            const QRgb color = pixels.pixel(x, y);
            int end = x + 1;
            while (end < pixels.width() && pixels.pixel(end, y) == color) end++;
            if (qAlpha(color) != 0) {
                const auto key = std::make_tuple(x, end - x, color);
                auto above = open.find(key);
                Rect rect = above != open.end() ? above->second : Rect{x, y, end - x, 0, color};
                if (above != open.end()) open.erase(above);
                rect.height++;
                next.emplace(key, rect);
            }
            x = end;
        }
        for (const auto& [key, rect] : open) done.push_back(rect);
        open = std::move(next);
    }
    std::sort(done.begin(), done.end(),
              [](const Rect& a, const Rect& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });

    std::string svg;
    char line[160];
    std::snprintf(line, sizeof line,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                  pixels.width(), pixels.height(), pixels.width(), pixels.height());
    svg += line;
    for (const Rect& rect : done) {
        std::snprintf(line, sizeof line,
                      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n",
                      rect.x, rect.y, rect.width, rect.height, rect.color & 0xFFFFFFu);
        svg += line;
    }
    svg += "</svg>\n";
    return svg;
}

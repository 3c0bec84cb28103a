// Reads the game's picture back as cells, from the colours its painters use.
#include "CellDecoder.h"

#include "ViewImage.h"
#include "VornView.h"

namespace {

constexpr rgb_color kWhite{255, 255, 255, 255};
constexpr rgb_color kGoalGrey{230, 230, 230, 255};
constexpr rgb_color kWallEdge{120, 120, 180, 255};
constexpr rgb_color kBlack{0, 0, 0, 255};
constexpr rgb_color kBoxRing{40, 40, 40, 255};
constexpr rgb_color kBoxCentre{160, 160, 160, 255};
constexpr rgb_color kGoalBoxEdge{200, 0, 0, 255};
constexpr rgb_color kGoalBoxRing{200, 40, 40, 255};
constexpr rgb_color kGoalBoxCentre{200, 160, 160, 255};
constexpr rgb_color kPlayerCentre{30, 30, 200, 255};
constexpr rgb_color kPlayerRim{40, 30, 120, 255};

}  // namespace

char ShownCell(const BView& view, int x, int y) {
    const int left = x * kCellSize;
    const int top = y * kCellSize;
    auto at = [&](int dx, int dy) { return PixelAt(view, left + dx, top + dy); };
    // Two opposite corners give the ground, which every picture but a box's and a wall's shows
    // there; the second ring and the middle tell the rest apart.
    const rgb_color corner = at(0, 0);
    const rgb_color farCorner = at(19, 19);
    const rgb_color ring = at(1, 1);
    const rgb_color middle = at(9, 9);
    if (corner != farCorner) return '?';

    if (middle == kPlayerCentre && at(9, 2) == kPlayerRim && at(16, 9) == kPlayerRim) {
        if (corner == kWhite && ring == kWhite) return '@';
        if (corner == kGoalGrey && ring == kGoalGrey) return '+';
        return '?';
    }
    if (corner == kWallEdge && ring == kBlack && middle == kBlack && at(18, 18) == kBlack)
        return '#';
    if (corner == kBlack && ring == kBoxRing && middle == kBoxCentre) return '$';
    if (corner == kGoalBoxEdge && ring == kGoalBoxRing && middle == kGoalBoxCentre) return '*';
    if (ring == corner && middle == corner && at(10, 10) == corner) {
        if (corner == kWhite) return ' ';
        if (corner == kGoalGrey) return '.';
    }
    return '?';
}

std::vector<std::string> ShownRows(const BView& view, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++) {
        std::string row;
        for (int x = 0; x < width; x++) row += ShownCell(view, x, y);
        rows.push_back(row);
    }
    return rows;
}

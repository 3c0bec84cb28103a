// Reads the game's picture back as cells, from the colours its painters use.
#include "CellDecoder.h"

#include "CellColours.h"
#include "ViewImage.h"
#include "VornView.h"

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

    // The five colours from (x0, y0) on in steps of (dx, dy), the last also in the middle: every
    // ring of a box shows on the diagonal, every disc of the player along the middle row.
    auto shows = [&](const rgb_color(&colors)[5], int x0, int y0, int dx, int dy) {
        for (int i = 0; i < 5; i++) {
            if (!(at(x0 + i * dx, y0 + i * dy) == colors[i])) return false;
        }
        return middle == colors[4];
    };
    if (shows(kPlayerDiscs, 2, 9, 1, 0) && at(9, 2) == kPlayerDiscs[0] &&
        at(16, 9) == kPlayerDiscs[0]) {
        if (corner == kFloorWhite && ring == kFloorWhite) return '@';
        if (corner == kGoalGrey && ring == kGoalGrey) return '+';
        return '?';
    }
    if (corner == kWallEdge && ring == kWallInside && middle == kWallInside &&
        at(18, 18) == kWallInside) {
        return '#';
    }
    if (shows(kBox, 0, 0, 1, 1)) return '$';
    if (shows(kBoxOnGoal, 0, 0, 1, 1)) return '*';
    if (ring == corner && middle == corner && at(10, 10) == corner) {
        if (corner == kFloorWhite) return ' ';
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

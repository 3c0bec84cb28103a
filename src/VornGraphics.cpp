// The cell painters and the status line under the board.
#include <cinttypes>
#include <cstdio>

#include "VornView.h"

namespace {

constexpr float kStatusBaseline = 416;
constexpr BRect kStatusStrip(0, 400, 400, 420);

}  // namespace

// Edges are inclusive, hence the - 1: neighbouring cells share no pixel.
void VornView::GetCoords(int& x, int& y, BRect& rect) {
    rect = BRect(x * kCellSize, y * kCellSize, x * kCellSize + kCellSize - 1,
                 y * kCellSize + kCellSize - 1);
}

// Only paints: unlike DrawPlayer, DrawBox and DrawEnd, it does not write to `board`.
void VornView::DrawChunk(int x, int y) {
    BRect cell;
    GetCoords(x, y, cell);
    SetHighColor({120, 120, 180, 255});
    StrokeRect(cell);
    SetHighColor({0, 0, 0, 255});
    FillRect(cell.InsetByCopy(1, 1));
}

void VornView::DrawPlayer(int x, int y) {
    // Records the player as well as painting it. The discs do not fill the cell, so its corners
    // keep whatever was drawn there before.
    board[CellIndex(x, y)] = CELL_PLAYER;
    // The centre sits on a pixel so that each disc is symmetric; it is half a pixel off the
    // cell's middle.
    const BPoint centre(x * kCellSize + 9, y * kCellSize + 9);
    static constexpr struct {
        float radius;
        rgb_color color;
    } kDiscs[] = {
        {7, {40, 30, 120, 255}}, {6, {40, 30, 140, 255}}, {5, {40, 30, 160, 255}},
        {4, {40, 30, 180, 255}}, {3, {30, 30, 200, 255}},
    };
    // The largest disc has to come first: each smaller one covers the middle of the last and
    // leaves a ring of it showing.
    for (const auto& disc : kDiscs) {
        SetHighColor(disc.color);
        FillEllipse(centre, disc.radius, disc.radius);
    }
}

void VornView::DrawBox(int x, int y) {
    board[CellIndex(x, y)] = CELL_BOX;
    const bool onGoal = OnBox(x, y);
    // Rings from the cell's edge inward, then the centre; a box on a goal is tinted red.
    static constexpr rgb_color kPlain[] = {{0, 0, 0, 255},
                                           {40, 40, 40, 255},
                                           {80, 80, 80, 255},
                                           {120, 120, 120, 255},
                                           {160, 160, 160, 255}};
    static constexpr rgb_color kOnGoal[] = {{200, 0, 0, 255},
                                            {200, 40, 40, 255},
                                            {200, 80, 80, 255},
                                            {200, 120, 120, 255},
                                            {200, 160, 160, 255}};
    // Both tables are indexed alike: 0 to 3 are the rings by inset, 4 is the centre.
    const rgb_color* colors = onGoal ? kOnGoal : kPlain;
    BRect cell;
    GetCoords(x, y, cell);
    for (int inset = 0; inset < 4; inset++) {
        SetHighColor(colors[inset]);
        StrokeRect(cell.InsetByCopy(inset, inset));
    }
    SetHighColor(colors[4]);
    FillRect(cell.InsetByCopy(4, 4));
}

void VornView::DrawEnd(int x, int y) {
    board[CellIndex(x, y)] = CELL_END;
    BRect cell;
    GetCoords(x, y, cell);
    SetHighColor({230, 230, 230, 255});
    FillRect(cell);
}

// Paints the cell white and leaves its entry in `board` as it is.
void VornView::DrawBlank(int x, int y) {
    BRect cell;
    GetCoords(x, y, cell);
    SetHighColor({255, 255, 255, 255});
    FillRect(cell);
}

void VornView::DrawStats() {
    const uint32 shownLevelValue = static_cast<uint32>(shownLevel);
    const uint32 shownBoxesValue = static_cast<uint32>(shownBoxesNeeded);
    // Only the fields that changed are erased; the others are drawn again over themselves,
    // which leaves their pixels as they were.
    float left = 270;
    if (level != shownLevelValue || moves == 0) {
        left = 0;
    } else if (boxesNeeded != shownBoxesValue) {
        left = 95;
    }
    SetHighColor({255, 255, 255, 255});
    FillRect(BRect(left, kStatusStrip.top, kStatusStrip.right, kStatusStrip.bottom));

    SetHighColor({20, 20, 20, 255});
    SetLowColor({255, 255, 255, 255});
    SetFontSize(20);

    std::snprintf(textBuffer, sizeof textBuffer, level <= 9 ? "Level: 0%d" : "Level: %d", level);
    MovePenTo(10, kStatusBaseline);
    DrawString(textBuffer);

    std::snprintf(textBuffer, sizeof textBuffer,
                  boxesNeeded <= 9 ? "Boxes Needed: 0%d" : "Boxes Needed: %d", boxesNeeded);
    MovePenTo(100, kStatusBaseline);
    DrawString(textBuffer);

    // The count is printed as the unsigned 32-bit number it is, whatever a long holds here.
    const char* movesFormat = moves <= 9     ? "Moves: 000%" PRIu32
                              : moves <= 99  ? "Moves: 00%" PRIu32
                              : moves <= 999 ? "Moves: 0%" PRIu32
                                             : "Moves: %" PRIu32;
    std::snprintf(textBuffer, sizeof textBuffer, movesFormat, moves);
    MovePenTo(276, kStatusBaseline);
    DrawString(textBuffer);

    shownLevel = level;
    shownBoxesNeeded = boxesNeeded;
    shownMoves = static_cast<int32>(moves);
}

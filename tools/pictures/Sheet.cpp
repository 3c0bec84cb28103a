// Drawing levels with the game's own painters into images.
#include "Sheet.h"

#include <QPainter>

#include "ViewImage.h"
#include "VornView.h"

namespace {

// Every map lies within columns 0 to 18 and rows 2 to 17.
const QRect kMapArea(0, 2 * kCellSize, 19 * kCellSize, 16 * kCellSize);
constexpr int kGap = 16;
constexpr int kLabelHeight = 26;

}  // namespace

QImage LevelPicture(VornView& view, int number, const std::string& moves) {
    view.StartGame();
    // The number is set after StartGame and before GetLevelData, so that the level asked for is
    // the one loaded.
    view.level = static_cast<uint8>(number);
    view.GetLevelData();
    view.Redraw();
    for (char move : moves) {
        if (view.level != number) break;  // the level is complete; the next one shows
        view.DoMove(move);
    }
    // A deep copy gives the picture pixels of its own, whatever the view draws next.
    return ViewImage(view).copy();
}

QImage LevelSheet(VornView& view, int columns) {
    // Rounded up, so a last row that is not full still gets its place: 44 levels in 6 columns take
    // 8 rows. `columns` must be at least 1.
    const int rows = (kLevelCount + columns - 1) / columns;
    const int cellWidth = kMapArea.width() / 2 + kGap;
    const int cellHeight = kMapArea.height() / 2 + kLabelHeight + kGap;
    // Each cell brings the gap before it; the extra one closes the right and bottom edges.
    QImage sheet(columns * cellWidth + kGap, rows * cellHeight + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 244));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font("Liberation Sans");
    font.setPixelSize(16);
    painter.setFont(font);
    for (int number = 1; number <= kLevelCount; number++) {
        const int column = (number - 1) % columns, row = (number - 1) / columns;
        const QPoint origin(kGap + column * cellWidth, kGap + row * cellHeight);
        const QImage board = LevelPicture(view, number, "").copy(kMapArea);
        // Boards are drawn at half size, which the smooth transform hint above blends, with the
        // label's strip left free above them.
        painter.drawImage(QRect(origin + QPoint(0, kLabelHeight), board.size() / 2), board);
        painter.setPen(QColor(20, 20, 80));
        painter.drawText(
            QRect(origin, QSize(kMapArea.width() / 2, kLabelHeight)),
            Qt::AlignLeft | Qt::AlignVCenter,
            QString("Level %1 \u00b7 %2 boxes").arg(number).arg(kLevelTable[number - 1].goalCount));
    }
    return sheet;
}

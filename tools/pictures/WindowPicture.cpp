// The game's own window as a player sees it: at its title screen, and in play.
#include "WindowPicture.h"

#include <QPainter>
#include <QWidget>

#include "KitTesting.h"
#include "VornView.h"
#include "VornWindow.h"

namespace {

constexpr int kLevelsSolved = 3;
constexpr int kGap = 24;

QImage Shot(const BWindow& window) {
    ProcessKitEvents();
    return WidgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage WindowsInPlay(const std::vector<std::string>& solutions) {
    // Both windows belong to the kit, which closes them with the application.
    auto* playing = new VornWindow();
    playing->PostMessage(GAME_NEW);
    ProcessKitEvents();
    VornView& view = *playing->gameView;
    for (int level = 1; level <= kLevelsSolved + 1; level++) {
        const std::string& moves = solutions.at(level - 1);
        const size_t count = level <= kLevelsSolved ? moves.size() : moves.size() / 2;
        for (size_t i = 0; i < count; i++) view.DoMove(moves[i]);
    }
    const QImage inPlay = Shot(*playing);
    // Started after those levels were solved, as a player's next session would be.
    const QImage title = Shot(*new VornWindow());

    QImage picture(title.width() + kGap + inPlay.width() + 2 * kGap,
                   std::max(title.height(), inPlay.height()) + 2 * kGap, QImage::Format_RGB32);
    picture.fill(QColor(240, 240, 244));
    QPainter painter(&picture);
    painter.setPen(QColor(150, 150, 170));
    for (const auto& [image, left] :
         {std::pair{&title, kGap}, std::pair{&inPlay, 2 * kGap + title.width()}}) {
        painter.drawImage(left, kGap, *image);
        painter.drawRect(left - 1, kGap - 1, image->width() + 1, image->height() + 1);
    }
    return picture;
}

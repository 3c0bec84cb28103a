// The floor for the game's start-up: a bare Qt window with the game's menu bar and a view-sized
// picture under it, and nothing else.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

// The view's place: a picture painted from an image, as the game's view is.
class Picture : public QWidget {
public:
    Picture(QWidget* parent) : QWidget(parent), image_(401, 421, QImage::Format_RGB32) {
        image_.fill(QColor(20, 20, 80));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), image_); }

private:
    QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Kestrolan");
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    QMenu* game = bar->addMenu("Game");
    game->addAction("New game")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    game->addAction("Restart level")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    game->addSeparator();
    game->addAction("Temporary game save")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    game->addAction("Temporary game load")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    game->addSeparator();
    QAction* quit = game->addAction("Quit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);
    bar->addMenu("Help")->addAction("About")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, 401, barHeight);
    auto* picture = new Picture(&window);
    picture->setGeometry(0, barHeight, 401, 421);
    window.move(100, 100);
    window.setFixedSize(401, barHeight + 421);
    window.show();
    return application.exec();
}

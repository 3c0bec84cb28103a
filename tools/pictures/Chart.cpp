// A bar chart of one figure per level.
#include "Chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 18;
constexpr int kBarGap = 4;
// The margins hold the scale's labels on the left, the title above, and the level numbers and the
// word "level" below.
constexpr int kLeft = 60, kRight = 20, kTop = 50, kBottom = 40, kPlotHeight = 300;

}  // namespace

// There must be at least one figure, because the highest is read straight from max_element;
// ReadFigures refuses a file without any.
QImage FigureChart(const std::vector<double>& figures, const std::string& title) {
    const int count = static_cast<int>(figures.size());
    const int width = kLeft + count * (kBarWidth + kBarGap) + kRight;
    QImage chart(width, kTop + kPlotHeight + kBottom, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    painter.setFont(font);

    // The floor of 1 keeps the logarithm and the division by the top away from zero when all
    // figures are zero.
    const double highest = std::max(1.0, *std::max_element(figures.begin(), figures.end()));
    // A round step for the scale, so that its labels read easily.
    const double rough = highest / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    // The step is 2, 5 or 10 times a power of ten and larger than a fifth of the highest figure,
    // which gives two to five steps. For 120, rough is 24 and magnitude 10; the ratio 2.4 picks a
    // step of 50, so there are 3 steps and the top is 150.
    const double step = rough / magnitude < 2   ? 2 * magnitude
                        : rough / magnitude < 5 ? 5 * magnitude
                                                : 10 * magnitude;
    // Counted in steps: a sum of steps can stop short of the top, or never reach it.
    const int steps = static_cast<int>(std::ceil(highest / step));
    const double top = steps * step;
    // Image rows count downwards, so zero lies at 350 and the top of the scale at 50. Dividing
    // before multiplying keeps the largest figures from overflowing.
    const auto yOf = [&](double value) { return kTop + kPlotHeight - value / top * kPlotHeight; };

    painter.setPen(QColor(210, 210, 220));
    for (int line = 0; line <= steps; line++) {
        const double value = line * step;
        painter.drawLine(QPointF(kLeft, yOf(value)), QPointF(width - kRight, yOf(value)));
        painter.setPen(QColor(60, 60, 80));
        painter.drawText(QRectF(0, yOf(value) - 8, kLeft - 8, 16),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
        painter.setPen(QColor(210, 210, 220));
    }
    for (int i = 0; i < count; i++) {
        const double x = kLeft + kBarGap / 2.0 + i * (kBarWidth + kBarGap);
        painter.fillRect(QRectF(x, yOf(figures[i]), kBarWidth, yOf(0) - yOf(figures[i])),
                         QColor(40, 30, 160));
        // Labels go under bars 1, 5, 10 and so on, in a box wider than the bar.
        if ((i + 1) % 5 == 0 || i == 0) {
            painter.setPen(QColor(60, 60, 80));
            painter.drawText(QRectF(x - 10, yOf(0) + 4, kBarWidth + 20, 16), Qt::AlignCenter,
                             QString::number(i + 1));
        }
    }
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 80));
    painter.drawText(QRectF(kLeft, 10, width - kLeft - kRight, 30),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
    painter.drawText(QRectF(kLeft, yOf(0) + 20, width - kLeft - kRight, 18), Qt::AlignCenter,
                     "level");
    return chart;
}

// A bar chart of one figure per level.
#pragma once

#include <QImage>
#include <limits>
#include <string>
#include <vector>

// The largest figure that a chart can scale: the top of its scale lies at most half as far
// again above the highest figure, and stays a number.
constexpr double kMaxChartFigure = std::numeric_limits<double>::max() / 2;

// One bar per entry of `figures` (level 1 first), with `title` above and the level numbers below.
// Each figure is finite and at most kMaxChartFigure in size.
QImage FigureChart(const std::vector<double>& figures, const std::string& title);

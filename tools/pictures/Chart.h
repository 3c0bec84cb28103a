// A bar chart of one figure per level.
#pragma once

#include <QImage>
#include <string>
#include <vector>

// One bar per entry of `figures` (level 1 first), with `title` above and the level numbers below.
QImage FigureChart(const std::vector<double>& figures, const std::string& title);

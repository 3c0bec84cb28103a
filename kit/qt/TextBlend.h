// Text's coverage blended onto an image: from the low colour toward the high colour.
#pragma once

#include <QImage>
#include <QPoint>
#include <array>

#include "Geometry.h"

// The 256 colours from `low` (no coverage) to `high` (full coverage), made again only when the
// colours change, which a painting seldom does.
class BlendColors {
public:
    const std::array<QRgb, 256>& For(rgb_color high, rgb_color low);

private:
    std::array<QRgb, 256> table_{};
    rgb_color high_{};
    rgb_color low_{};
    bool made_ = false;
};

// Writes `alpha` (QImage::Format_Alpha8) into `image` (QImage::Format_RGB32) with its top-left
// pixel at `at`, clipped to the image: a pixel covered by a fraction a becomes colors[a],
// whatever it held, so that drawing the same coverage again changes nothing; a pixel of no
// coverage keeps its colour.
void BlendCoverage(QImage& image, const QImage& alpha, QPoint at,
                   const std::array<QRgb, 256>& colors);

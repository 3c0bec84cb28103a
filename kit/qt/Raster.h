// Writes the view's shapes straight into its image, pixel by pixel, with exactly the pixels that
// BView promises: QPainter's own rectangles and ellipses cover others.
#pragma once

#include <QImage>

#include "Geometry.h"

// Each function takes an opaque image (QImage::Format_RGB32) in view units of
// image.devicePixelRatio() device pixels each, and clips to it. Non-integral coordinates and
// radii round to the nearest pixel; a shape with a non-finite one draws nothing.

// The number of pixels that `extent` units between two edges cover, edges included: 400 gives
// 401; a negative or non-finite extent covers none.
int PixelSpan(float extent);

void FillRectPixels(QImage& image, BRect rect, rgb_color color);
void StrokeRectPixels(QImage& image, BRect rect, rgb_color color);
void FillEllipsePixels(QImage& image, BPoint center, float xRadius, float yRadius, rgb_color color);

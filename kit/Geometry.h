// Plain value types of the drawing surface: points, rectangles, colours and fill patterns.
#pragma once

#include "SupportDefs.h"

struct BPoint {
    float x = 0;
    float y = 0;

    constexpr BPoint() = default;
    constexpr BPoint(float x, float y) : x(x), y(y) {}
    constexpr bool operator==(const BPoint&) const = default;
};

// A rectangle whose four edges are all part of it: (0, 0, 19, 19) covers 20 x 20 pixels.
struct BRect {
    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;

    constexpr BRect() = default;
    constexpr BRect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    // The distance between the edges, one less than the pixels covered.
    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr bool IsValid() const { return left <= right && top <= bottom; }
    constexpr BRect InsetByCopy(float dx, float dy) const {
        return {left + dx, top + dy, right - dx, bottom - dy};
    }
    constexpr BRect OffsetToCopy(float x, float y) const {
        return {x, y, x + Width(), y + Height()};
    }
    constexpr bool operator==(const BRect&) const = default;
};

// An 8-bit colour; the game always uses an alpha of 255.
struct rgb_color {
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;

    constexpr bool operator==(const rgb_color&) const = default;
};

// An 8 x 8 fill pattern, one bit per pixel: a set bit takes the high colour.
struct pattern {
    uint8 data[8];
};

constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};

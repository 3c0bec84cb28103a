// A view: a rectangle of a window that paints itself and receives the keys while it has the focus.
#pragma once

#include <memory>

#include "Geometry.h"
#include "InterfaceDefs.h"

class BWindow;
class ViewSurface;
struct escapement_delta;

// A view paints into an off-screen image of exactly its bounds, one pixel per unit: bounds
// (0, 0, 400, 420) are 401 x 421 pixels. Its window puts the image on screen. On a screen with
// a device pixel ratio r, a unit is r x r device pixels, and the shapes below follow their rules
// in device pixels (a disc's radii stay rx + 0.5 and ry + 0.5 units) and text is rendered at
// the device size; the rules below are given at a ratio of 1. Coordinates are
// the view's own, origin at its top-left pixel, x to the right, y downward; integral
// coordinates name pixels. The pixels that each drawing call covers, at integral coordinates:
//
// - FillRect(r) paints every pixel (x, y) with r.left <= x <= r.right and r.top <= y <= r.bottom:
//   (0, 0, 19, 19) is 20 x 20 pixels.
// - StrokeRect(r) paints only that rectangle's 1-pixel border: columns r.left and r.right and
//   rows r.top and r.bottom, between the corners inclusive.
// - FillEllipse(c, rx, ry) paints the ellipse bounded by (c.x - rx, c.y - ry, c.x + rx, c.y + ry)
//   inclusive, symmetric about c: the pixels whose centre lies within the ellipse of radii
//   rx + 0.5 and ry + 0.5 about c. A disc of radius 7 about (9, 9) covers columns and rows 2 to 16,
//   reaching 2 and 16 in its middle row and column and nothing beyond.
// - DrawString draws in Liberation Sans, at a pixel size equal to the font size, with its baseline
//   on the pen's y and its origin at the pen's x; the pen then moves on by the string's width.
//   Smoothed glyph edges blend from the low colour toward the high colour, whatever the pixels
//   beneath hold, and pixels that no glyph touches keep their colour: drawing a string again over
//   itself leaves every pixel as it was.
// All shapes are solid in the high colour; B_SOLID_HIGH is the only pattern.
//
// The kit calls Draw when the view must be repainted: when it is first shown, and again when
// something covered it, such as an alert that has closed. Putting the image on screen never
// calls Draw.
class BView {
public:
    // `frame` is in the parent window's coordinates; the view's bounds are the frame moved to
    // (0, 0). Only a view with B_WILL_DRAW among its flags has an image to paint into.
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    virtual ~BView();
    BView(const BView&) = delete;
    BView& operator=(const BView&) = delete;

    // Hooks.
    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    // `bytes` holds the character that the key produced, `numBytes` long, and a terminating NUL.
    virtual void KeyDown(const char* bytes, int32 numBytes);

    // Drawing state: high and low colour, font size and pen keep their values between calls.
    virtual void SetHighColor(rgb_color color);
    virtual void SetLowColor(rgb_color color);
    rgb_color HighColor() const;
    rgb_color LowColor() const;
    void SetFontSize(float size);
    float FontSize() const;
    void MovePenTo(float x, float y);
    void MovePenTo(BPoint point) { MovePenTo(point.x, point.y); }
    BPoint PenLocation() const;

    // Drawing operations, with the pixels given above.
    void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, pattern fill = B_SOLID_HIGH);
    void FillEllipse(BPoint center, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
    void DrawString(const char* string, escapement_delta* delta = nullptr);
    float StringWidth(const char* string) const;

    // Puts everything drawn so far on screen before it returns.
    void Sync() const;
    // Asks the kit to call Draw soon, after the message being handled now.
    void Invalidate();

    // Makes this view its window's keyboard focus, or gives the focus up.
    void MakeFocus(bool focus = true);
    bool IsFocus() const;

    BRect Bounds() const;
    BRect Frame() const;
    const char* Name() const;
    uint32 Flags() const;
    BWindow* Window() const;

private:
    friend class BWindow;
    friend class ViewAccess;

    std::unique_ptr<ViewSurface> surface_;
    BWindow* window_ = nullptr;
};

// BView's drawing side: its image, its drawing state and the calls that paint into the image.
#include "View.h"

#include "qt/Raster.h"
#include "qt/TextPainter.h"
#include "qt/ViewSurface.h"

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : surface_(std::make_unique<ViewSurface>(frame, name, resizingMode, flags)) {}

BView::~BView() = default;

void BView::AttachedToWindow() {}
void BView::Draw(BRect) {}
void BView::KeyDown(const char*, int32) {}

void BView::SetHighColor(rgb_color color) {
    surface_->high = color;
}
void BView::SetLowColor(rgb_color color) {
    surface_->low = color;
}
rgb_color BView::HighColor() const {
    return surface_->high;
}
rgb_color BView::LowColor() const {
    return surface_->low;
}
void BView::SetFontSize(float size) {
    surface_->fontSize = size;
}
float BView::FontSize() const {
    return surface_->fontSize;
}
void BView::MovePenTo(float x, float y) {
    surface_->pen = {x, y};
}
BPoint BView::PenLocation() const {
    return surface_->pen;
}

// A view without B_WILL_DRAW has a null image: the shape functions clip everything away.
void BView::FillRect(BRect rect, pattern) {
    surface_->Spoil(rect);
    FillRectPixels(surface_->image, rect, surface_->high);
}

void BView::StrokeRect(BRect rect, pattern) {
    surface_->Spoil(rect);
    StrokeRectPixels(surface_->image, rect, surface_->high);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern) {
    surface_->Spoil(
        BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius));
    FillEllipsePixels(surface_->image, center, xRadius, yRadius, surface_->high);
}

// The kit spaces characters only as the font does, so `delta` has nothing to add.
void BView::DrawString(const char* string, escapement_delta*) {
    ViewSurface& surface = *surface_;
    PaintText(surface.image, surface.pen, string, surface.fontSize, surface.high, surface.low,
              surface.text, surface.textPath, &surface.intactTexts);
    surface.pen.x += StringWidth(string);
}

float BView::StringWidth(const char* string) const {
    return TextWidth(string, surface_->fontSize, surface_->text, surface_->textPath);
}

BRect BView::Bounds() const {
    return surface_->frame.OffsetToCopy(0, 0);
}
BRect BView::Frame() const {
    return surface_->frame;
}
const char* BView::Name() const {
    return surface_->name.c_str();
}
uint32 BView::Flags() const {
    return surface_->flags;
}

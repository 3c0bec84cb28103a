// The state behind a BView: the image is made here, sized to the view's bounds.
#include "ViewSurface.h"

#include <algorithm>
#include <cmath>

#include "InterfaceDefs.h"
#include "Raster.h"
#include "View.h"

ViewSurface::ViewSurface(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : frame(frame), name(name ? name : ""), resizingMode(resizingMode), flags(flags) {
    if (flags & B_WILL_DRAW) SetPixelRatio(1);
}

bool ViewSurface::SetPixelRatio(double ratio) {
    if (!(flags & B_WILL_DRAW) || !(ratio > 0) ||
        (!image.isNull() && image.devicePixelRatio() == ratio)) {
        return false;
    }
    const auto device = [ratio](float extent) {
        return static_cast<int>(std::ceil(PixelSpan(extent) * ratio));
    };
    image = QImage(device(frame.Width()), device(frame.Height()), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    intactTexts = {};
    return true;
}

void ViewSurface::Spoil(BRect units) {
    if (intactTexts.Empty()) return;
    // A shape with a coordinate that is not finite draws nothing.
    for (float coordinate : {units.left, units.top, units.right, units.bottom}) {
        if (!std::isfinite(coordinate)) return;
    }
    // A unit beyond every edge holds whatever rounding the shapes do; beyond the image nothing
    // is drawn.
    const double scale = image.devicePixelRatio();
    const auto device = [scale](float unit, double margin) {
        return static_cast<int>(std::clamp((unit + margin) * scale, -1.0, 1.0 * (1 << 24)));
    };
    const QRect around(QPoint(device(units.left, -1), device(units.top, -1)),
                       QPoint(device(units.right, 2), device(units.bottom, 2)));
    if (around.isValid()) intactTexts.Spoil(around);
}

ViewSurface& ViewAccess::Surface(const BView& view) {
    return *view.surface_;
}

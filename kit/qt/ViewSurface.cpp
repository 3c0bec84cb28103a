// The state behind a BView: the image is made here, sized to the view's bounds.
#include "ViewSurface.h"

#include "InterfaceDefs.h"
#include "Raster.h"
#include "View.h"

ViewSurface::ViewSurface(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : frame(frame), name(name ? name : ""), resizingMode(resizingMode), flags(flags) {
    if (flags & B_WILL_DRAW) {
        image = QImage(PixelSpan(frame.Width()), PixelSpan(frame.Height()), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
}

ViewSurface& ViewAccess::Surface(const BView& view) {
    return *view.surface_;
}

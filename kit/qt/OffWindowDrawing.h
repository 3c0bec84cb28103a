// The views of a window about to show, drawn on a thread of their own while Qt shows the window.
#pragma once

#include <thread>
#include <vector>

class ViewWidget;

// Showing a window costs Qt about as long as drawing a view with large text does, and neither
// needs the other until the first painting: so the views are drawn meanwhile. Until Finish, the
// views that draw are off their window: their Draw runs on the drawing's thread and nothing else
// touches their images, their Sync and Invalidate show nothing (the whole drawing is shown once it
// is done), and a painting of one waits for the drawing. The code that shows the window runs no
// code of the program's but Qt's and the kit's, so no view changes while it is drawn. A system
// that gives the process no thread has the views drawn at once instead.
class OffWindowDrawing {
public:
    // `views` are a window's, all with their widgets laid out for the window about to show.
    explicit OffWindowDrawing(const std::vector<ViewWidget*>& views);
    // Finish.
    ~OffWindowDrawing();
    OffWindowDrawing(const OffWindowDrawing&) = delete;
    OffWindowDrawing& operator=(const OffWindowDrawing&) = delete;

    // Waits for the drawing to end and puts the views back on their window, each to be painted
    // with what it drew; nothing once done.
    void Finish();

private:
    std::vector<ViewWidget*> views_;
    std::thread thread_;
};

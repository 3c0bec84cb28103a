// A window on screen: a frame with a title bar, its child views and its own message queue.
#pragma once

#include <memory>
#include <vector>

#include "Geometry.h"
#include "Looper.h"

class BView;
class WindowWidget;

enum window_type {
    B_TITLED_WINDOW = 1,
};

// Window flags.
constexpr uint32 B_NOT_RESIZABLE = 0x0002;
constexpr uint32 B_NOT_CLOSABLE = 0x0020;
constexpr uint32 B_NOT_ZOOMABLE = 0x0040;

constexpr uint32 B_CURRENT_WORKSPACE = 0;

// A window is created with new and belongs to the kit from then on: the kit deletes it, with all
// its child views, when it closes or when the application quits.
class BWindow : public BLooper {
public:
    // `frame` is the content area in screen coordinates, edges included: (100, 100, 500, 540)
    // gives a content area of 401 x 441 pixels with its top-left pixel at (100, 100).
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    // Adds `view` after the existing children and attaches it, which calls its AttachedToWindow.
    // A BMenuBar becomes the window's menu bar along its top. Views below the menu bar are
    // moved down, and the window grows, when the menu bar needs more height than their frame
    // leaves it: a view keeps its full size and is never covered.
    void AddChild(BView* view);
    BView* CurrentFocus() const;

    // The content area in the window's own coordinates: (0, 0, width, height).
    BRect Bounds() const;
    BRect Frame() const;
    const char* Title() const;
    uint32 Flags() const;

    // Shows the window; its views are drawn for the first time. A frame that does not fit the
    // screen's available area (the screen less its panels) is first moved until it does, by as
    // little as it takes, and keeps its size.
    void Show();
    bool IsHidden() const;

    // Closes the window at once, without asking QuitRequested, and deletes it.
    void Quit();

    // Asked when the user closes the window with its close box; true lets it close.
    bool QuitRequested() override;

private:
    friend class BView;
    friend class WindowAccess;
    void DispatchMessage(BMessage* message) override;

    std::unique_ptr<WindowWidget> widget_;
    std::vector<BView*> children_;
    BRect frame_;
    uint32 flags_;
};

// What tests and tools reach of the kit's windowing: the widgets behind windows and views, a way
// to let the kit deliver everything that is waiting, and a start without a display.
#pragma once

class BView;
class BWindow;
class QMenuBar;
class QWidget;

// The top-level widget of `window`.
QWidget* WidgetOf(const BWindow& window);
// The widget that shows `view`; null while the view is in no window, or is the menu bar.
QWidget* WidgetOf(const BView& view);
// The Qt menu bar built from the window's BMenuBar; null without one.
QMenuBar* MenuBarOf(const BWindow& window);

// Runs the Qt event loop until no posted message, key, scheduled Draw or closed window is
// waiting for the kit; what waits for an open alert stays waiting.
void ProcessKitEvents();

// For a tool or a headless suite, before its BApplication: Qt's offscreen platform, unless the
// environment chooses another, and a runtime folder of the process's own (XDG_RUNTIME_DIR). Qt
// looks into one as it starts; without it, it warns on stderr and makes one in the shared
// temporary folder. The folder is removed as the process that made it exits.
void UseOffscreenPlatform();

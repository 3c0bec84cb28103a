// What tests and tools reach of the kit's windowing: the widgets behind windows and views, and a
// way to let the kit deliver everything that is waiting.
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

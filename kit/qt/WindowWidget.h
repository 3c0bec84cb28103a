// The top-level widget behind a BWindow: its frame, its menu bar, its view widgets and the focus.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Window.h"

class BMenu;
class BMenuBar;
class BView;
class QMenuBar;
class ViewWidget;

class WindowWidget : public QWidget {
public:
    // `frame` is the content area in screen coordinates, edges included.
    WindowWidget(BWindow* window, BRect frame, const char* title, uint32 flags);
    ~WindowWidget() override;

    const char* Title() const { return title_.c_str(); }
    // The content area as it is now, in screen coordinates, edges included.
    BRect ContentFrame() const;

    // The window holds at most one menu bar; its menus are read from `bar`, and again whenever a
    // menu of its tree changes. A hidden window that has no view yet reads them, and lays itself
    // out for the bar, only when it must: when a view joins it (whose place depends on the bar's
    // height), when it is about to show (KeepOnScreen), and when its Qt menu bar is asked for. A
    // program adds its menus item by item first, and each would otherwise build all of them
    // again. Until a view joins, the bar changes nothing of the window's frame.
    void SetMenuBar(BMenuBar* bar);
    void AddView(BView* view);
    // The Qt menus follow when `menu` is part of this window's menu tree (see SetMenuBar).
    void MenuChanged(const BMenu* menu);
    QMenuBar* MenuBar();

    // For a window about to show: moves it, if need be, so that its content area lies within the
    // available area of the screen it is placed on, by as little as it takes; its size never
    // changes. A window larger than that area starts at the area's top-left corner.
    void KeepOnScreen();
    // For a window about to show on X: the application's desktop entry, if it has named one, in
    // the properties that desktops match a window to its entry by, as on Wayland its app_id.
    void NameDesktopEntry();

    // Queues a Draw of every view.
    void RequestDrawAll();
    const std::vector<ViewWidget*>& Views() const { return views_; }

    // `view` is one of this window's views, or null to leave the window without a focus.
    void SetFocusView(BView* view);
    BView* FocusView() const { return focus_; }

    // Closes the widget for good, without asking the window.
    void CloseForGood();

protected:
    // The close box asks the window through its queue, as a B_QUIT_REQUESTED.
    void closeEvent(QCloseEvent* event) override;
    // The first painting puts the window on screen: the application's icon, if it has none yet,
    // comes then (see BApplication::SetDesktopEntry).
    void paintEvent(QPaintEvent* event) override;

private:
    // The menu tree has changed: the Qt menus are built and the window laid out again now, unless
    // they may wait (see SetMenuBar).
    void MenusChanged();
    // Builds the Qt menus from the menu tree if it has changed since, and lays the window out.
    void Refresh();
    void RebuildMenus();
    // Places the menu bar along the top and the views below it, growing the window by what the
    // bar needs beyond the room that the views' frames leave.
    void Layout();

    BWindow* window_;
    std::string title_;
    BRect requestedFrame_;
    bool fixedSize_;
    BMenuBar* menuBarView_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    // The Qt menus lag the menu tree (see SetMenuBar).
    bool menusPending_ = false;
    bool painted_ = false;
    std::vector<ViewWidget*> views_;
    BView* focus_ = nullptr;
    bool closingForGood_ = false;
};

// The kit's way from a window to the widget behind it (BWindow keeps it private).
class WindowAccess {
public:
    static WindowWidget& Widget(const BWindow& window) { return *window.widget_; }
};

// The top-level widget behind a BWindow: its frame, its menu bar, its view widgets and the focus.
#include "WindowWidget.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "InterfaceDefs.h"
#include "Menu.h"
#include "View.h"
#include "ViewSurface.h"
#include "ViewWidget.h"

namespace {

// Pressing and releasing Alt would otherwise move the keyboard into the menu bar, away from the
// view that has the focus.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Labels are shown as given: an ampersand is not a mnemonic marker.
QString MenuLabel(const char* label) {
    // Qt reads a single ampersand in menu text as a mnemonic marker and a double one as a literal,
    // so "Cut & Paste" is passed on as "Cut && Paste" and shown as it was given.
    return QString::fromUtf8(label).replace('&', "&&");
}

// Gives an empty sequence for an item without a shortcut, which leaves its action without one.
// Letters are raised to upper case because Qt's key codes for them are the upper-case ASCII
// values: 's' with B_SHIFT_KEY becomes Ctrl+Shift+S. The cast to unsigned char matters, as
// std::toupper is undefined for negative values.
QKeySequence ShortcutOf(const BMenuItem& item) {
    uint32 modifiers = 0;
    const char shortcut = item.Shortcut(&modifiers);
    if (shortcut == 0) return {};
    int combination = Qt::CTRL | std::toupper(static_cast<unsigned char>(shortcut));
    if (modifiers & B_SHIFT_KEY) combination |= Qt::SHIFT;
    if (modifiers & B_OPTION_KEY) combination |= Qt::ALT;
    // Control is the command key already; the platform's separate Control key is Qt's Meta.
    if (modifiers & B_CONTROL_KEY) combination |= Qt::META;
    return QKeySequence(combination);
}

// Searches depth first and compares addresses, so a different menu with equal contents does not
// count. The root itself counts as part of its tree.
bool MenuTreeHolds(const BMenu& tree, const BMenu* menu) {
    if (&tree == menu) return true;
    for (int32 i = 0; i < tree.CountItems(); i++) {
        const BMenu* submenu = tree.ItemAt(i)->Submenu();
        if (submenu != nullptr && MenuTreeHolds(*submenu, menu)) return true;
    }
    return false;
}

// QRect::right() is left + width - 1, so the edges are inclusive on both sides: 401 pixels from x
// = 10 give a right edge of 410.
BRect RectOf(const QRect& rect) {
    return BRect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

// Turns the distance between two inclusive edges into a pixel count: 400 gives 401. A fraction is
// dropped before the one is added.
int Span(float distance) {
    return static_cast<int>(distance) + 1;
}

// Where a stretch of `length` that starts at `place` starts once moved into the stretch of `span`
// from `first`.
int Within(int place, int length, int first, int span) {
    // The inner min pulls the far end back inside; the outer max comes last, so that a stretch
    // longer than the span starts at `first`. A length of 401 at place 1800, in a span of 1920
    // from 0, moves to 1519.
    return std::max(first, std::min(place, first + span - length));
}

// The icon of the application's desktop entry that the program carries, every size of it, as the
// application's, which every window then shows; nothing while the application has one already
// or names no entry.
void ShowProgramIcon() {
    const QString entry = QGuiApplication::desktopFileName();
    if (entry.isEmpty() || !QApplication::windowIcon().isNull()) return;
    QIcon icon;
    const QDir theme(":/icons/hicolor");
    for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = theme.filePath(size + "/apps/" + entry + ".png");
        if (QFile::exists(file)) icon.addFile(file);
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace

WindowWidget::WindowWidget(BWindow* window, BRect frame, const char* title, uint32 flags)
    : window_(window),
      title_(title ? title : ""),
      requestedFrame_(frame),
      fixedSize_(flags & B_NOT_RESIZABLE) {
    // CustomizeWindowHint turns off Qt's default title bar hints, so the window has just the
    // buttons named here and below.
    Qt::WindowFlags hints = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    if (!(flags & B_NOT_ZOOMABLE)) hints |= Qt::WindowMaximizeButtonHint;
    if (!(flags & B_NOT_CLOSABLE)) hints |= Qt::WindowCloseButtonHint;
    setWindowFlags(hints);
    setWindowTitle(QString::fromUtf8(title_.c_str()));
    move(static_cast<int>(frame.left), static_cast<int>(frame.top));
    // With no bar and no views yet, this just gives the widget its requested size. It reads
    // requestedFrame_ and fixedSize_, which are set by now.
    Layout();
}

WindowWidget::~WindowWidget() {
    // The view widgets are children that ~QWidget deletes after this body, so they can still be
    // asked for their views here. The BViews must still exist too; their surfaces are left without
    // a dangling widget pointer.
    for (ViewWidget* view : views_) ViewAccess::Surface(*view->View()).widget = nullptr;
}

BRect WindowWidget::ContentFrame() const {
    // geometry() leaves out the window manager's frame, which frameGeometry() would include.
    return RectOf(geometry());
}

void WindowWidget::SetMenuBar(BMenuBar* bar) {
    menuBarView_ = bar;
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFocusPolicy(Qt::NoFocus);
    auto* style = new MenuBarStyle;
    style->setParent(menuBar_);
    menuBar_->setStyle(style);
    if (isVisible()) menuBar_->show();
    MenusChanged();
}

void WindowWidget::AddView(BView* view) {
    auto* widget = new ViewWidget(view, this);
    views_.push_back(widget);
    Refresh();
    if (isVisible()) {
        widget->show();
        widget->RequestDraw();
    }
}

void WindowWidget::MenuChanged(const BMenu* menu) {
    if (menuBarView_ == nullptr || !MenuTreeHolds(*menuBarView_, menu)) return;
    MenusChanged();
}

QMenuBar* WindowWidget::MenuBar() {
    if (menusPending_) Refresh();
    return menuBar_;
}

void WindowWidget::KeepOnScreen() {
    if (menusPending_) Refresh();
    QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The content area is placed, not the window manager's frame around it, as for a view.
    setGeometry(Within(x(), width(), area.left(), area.width()),
                Within(y(), height(), area.top(), area.height()), width(), height());
}

void WindowWidget::NameDesktopEntry() {
    // Qt 6.8 sets these itself; Qt 6.4 leaves the entry to be found through the window's class.
    const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The X11 interface is null when Qt runs on another platform, such as Wayland or offscreen.
    if (entry.isEmpty() || x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply is
        // allocated by xcb and ours to free; it is null if the request fails.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    const xcb_atom_t text = atom("UTF8_STRING");
    for (const char* property : {"_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"}) {
        // winId() creates the native window if there is none yet, so the properties can be set
        // before the first show. The data is in units of 8 bits, which makes the length a count of
        // UTF-8 bytes.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()),
                            atom(property), text, 8, static_cast<uint32_t>(entry.size()),
                            entry.constData());
    }
}

void WindowWidget::RequestDrawAll() {
    for (ViewWidget* view : views_) view->RequestDraw();
}

void WindowWidget::SetFocusView(BView* view) {
    focus_ = view;
    if (view == nullptr) {
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        return;
    }
    const auto found = std::find_if(views_.begin(), views_.end(),
                                    [view](ViewWidget* widget) { return widget->View() == view; });
    // A view without a widget here is still recorded as the focus view, but Qt's own focus stays
    // where it was.
    if (found != views_.end()) (*found)->setFocus(Qt::OtherFocusReason);
}

void WindowWidget::CloseForGood() {
    // Set first, because close() calls closeEvent before it returns.
    closingForGood_ = true;
    close();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (closingForGood_) {
        event->accept();
        return;
    }
    event->ignore();
    window_->PostMessage(B_QUIT_REQUESTED);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    // Once this painting is on screen.
    QMetaObject::invokeMethod(qApp, &ShowProgramIcon, Qt::QueuedConnection);
}

void WindowWidget::MenusChanged() {
    menusPending_ = true;
    if (isVisible() || !views_.empty()) Refresh();
}

void WindowWidget::Refresh() {
    if (menusPending_) {
        menusPending_ = false;
        RebuildMenus();
    }
    Layout();
}

void WindowWidget::RebuildMenus() {
    menuBar_->clear();
    qDeleteAll(menuBar_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));

    // Fills `target`, the bar or one of its menus, with the entries of `menu`.
    auto fill = [this](auto& self, QWidget* target, const BMenu& menu) -> void {
        for (int32 i = 0; i < menu.CountItems(); i++) {
            const BMenuItem* item = menu.ItemAt(i);
            if (item->IsSeparator()) {
                auto* separator = new QAction(target);
                separator->setSeparator(true);
                target->addAction(separator);
            } else if (const BMenu* submenu = item->Submenu()) {
                auto* qtMenu = new QMenu(MenuLabel(item->Label()), target);
                self(self, qtMenu, *submenu);
                target->addAction(qtMenu->menuAction());
            } else {
                auto* action = new QAction(MenuLabel(item->Label()), target);
                action->setShortcut(ShortcutOf(*item));
                connect(action, &QAction::triggered, this,
                        [this, item] { window_->PostMessage(item->Message()); });
                target->addAction(action);
            }
        }
    };
    fill(fill, menuBar_, *menuBarView_);
}

// Works from the requested frames, not the present ones, so that repeated calls do not add up
// their shifts.
void WindowWidget::Layout() {
    const int width = Span(requestedFrame_.Width());
    int barHeight = 0;
    if (menuBar_ != nullptr) {
        barHeight = menuBar_->heightForWidth(width);
        if (barHeight <= 0) barHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width, barHeight);
        ViewAccess::Surface(*menuBarView_).frame = BRect(0, 0, width - 1, barHeight - 1);
    }

    // Every view moves down by the same amount, so that they keep their places to each other.
    int shift = 0;
    for (ViewWidget* view : views_) {
        // A bar 22 pixels high moves a view at top 0 down by 22, while a view at top 30 gives -8
        // and needs no shift. The largest need wins.
        shift = std::max(shift, barHeight - static_cast<int>(view->RequestedFrame().top));
    }
    for (ViewWidget* view : views_) {
        const BRect frame = view->RequestedFrame().OffsetToCopy(view->RequestedFrame().left,
                                                                view->RequestedFrame().top + shift);
        view->setGeometry(static_cast<int>(frame.left), static_cast<int>(frame.top),
                          Span(frame.Width()), Span(frame.Height()));
        ViewAccess::Surface(*view->View()).frame = frame;
    }

    // A requested height of 420 with a shift of 22 makes 443 pixels.
    const int height = Span(requestedFrame_.Height()) + shift;
    if (fixedSize_) {
        setFixedSize(width, height);
    } else {
        resize(width, height);
    }
}

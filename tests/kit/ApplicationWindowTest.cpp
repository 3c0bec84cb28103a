// Windows on screen: geometry, the menu bar and its commands, the keys that reach KeyDown, the
// focus.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ApplicationTestSupport.h"
#include "Menu.h"

namespace {

using Calls = std::vector<std::string>;

// Drives the kit's windows through the Qt widgets behind them and compares what comes back with
// expected geometry, focus and hook calls. GameLikeWindow builds a window with menus and a board,
// and ShowActive brings it to the front and empties the log. A test then sends clicks or keys to
// the widgets, lets ProcessKitEvents deliver what is queued, and reads log.calls. GameLikeWindow
// must run before a test uses view. Windows still open at the end are closed by KitTest::TearDown.
class WindowTest : public KitTest {
protected:
    // The game's layout: a menu bar, then the board at (0, 20, 400, 440), with menus filled in
    // after the bar has joined the window.
    LoggingWindow* GameLikeWindow() {
        auto* window = new LoggingWindow(log);
        auto* bar = new BMenuBar(window->Bounds(), "menu_bar");
        window->AddChild(bar);
        auto* game = new BMenu("Game");
        game->AddItem(new BMenuItem("New game", new BMessage(Code("GMnw")), 'N'));
        game->AddSeparatorItem();
        // The shift comes from B_SHIFT_KEY, not from the letter's case: this 'q' is expected as
        // Ctrl+Shift+Q, while the capital 'N' above gives plain Ctrl+N. The bare & has to show as
        // a character, although Qt reads a single & as a mnemonic mark.
        game->AddItem(new BMenuItem("Save & quit", new BMessage(Code("GMqt")), 'q', B_SHIFT_KEY));
        bar->AddItem(game);
        auto* help = new BMenu("Help");
        help->AddItem(new BMenuItem("About", new BMessage(Code("HLab")), 'A'));
        bar->AddItem(help);
        view = new LoggingView(log, BRect(0, 20, 400, 440));
        // Joining the window makes the board take the focus, through
        // LoggingView::AttachedToWindow. The key and focus tests depend on that.
        window->AddChild(view);
        return window;
    }

    // Shows the window as the active one, its queue delivered and the log emptied.
    void ShowActive(BWindow* window) {
        window->Show();
        WidgetOf(*window)->activateWindow();
        // A failed ASSERT returns from this method only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*window)));
        // Deliver first, clear second: calls still queued from showing the window, such as the
        // first Draw, would otherwise land in the log after it was emptied and spoil exact
        // comparisons.
        ProcessKitEvents();
        log.calls.clear();
    }

    // The board of the latest GameLikeWindow call, null before the first.
    LoggingView* view = nullptr;
};

TEST_F(WindowTest, ContentAreaIsTheFrameWithItsEdges) {
    auto* fixed = new LoggingWindow(log);
    // A BRect includes both its edges, so 100 to 500 is 401 columns and 100 to 540 is 441 rows.
    EXPECT_EQ(WidgetOf(*fixed)->geometry(), QRect(100, 100, 401, 441));
    EXPECT_EQ(fixed->Bounds(), BRect(0, 0, 400, 440));
    EXPECT_EQ(fixed->Frame(), BRect(100, 100, 500, 540));
    // Equal minimum and maximum sizes are what keep a Qt window from being resized.
    EXPECT_EQ(WidgetOf(*fixed)->minimumSize(), WidgetOf(*fixed)->maximumSize());
    EXPECT_FALSE(WidgetOf(*fixed)->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(WidgetOf(*fixed)->windowFlags() & Qt::WindowCloseButtonHint);

    // With no flags the window can be resized and maximised. Its frame gives 209 - 10 + 1 = 200
    // columns and 119 - 20 + 1 = 100 rows.
    auto* free = new LoggingWindow(log, BRect(10, 20, 209, 119), 0);
    EXPECT_EQ(WidgetOf(*free)->geometry(), QRect(10, 20, 200, 100));
    EXPECT_NE(WidgetOf(*free)->minimumSize(), WidgetOf(*free)->maximumSize());
    EXPECT_TRUE(WidgetOf(*free)->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A frame is kept where it fits the screen's available area, and otherwise shown moved onto it by
// as little as it takes, at its own size; larger than the area, from its top-left corner.
TEST_F(WindowTest, AFrameOffTheScreenIsShownMovedOntoItAtItsSize) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(200, 100), larger = area.size() + QSize(50, 30);
    const struct {
        const char* name;
        QRect asked;
        QPoint shown;
    } cases[] = {
        {"inside", QRect(area.topLeft() + QPoint(10, 20), size), area.topLeft() + QPoint(10, 20)},
        {"touching the far corner", QRect(area.bottomRight() - QPoint(199, 99), size),
         area.bottomRight() - QPoint(199, 99)},
        {"past the bottom", QRect(QPoint(area.left() + 10, area.bottom() - 20), size),
         QPoint(area.left() + 10, area.bottom() - 99)},
        {"past the right", QRect(QPoint(area.right() - 20, area.top() + 10), size),
         QPoint(area.right() - 199, area.top() + 10)},
        {"before the top-left corner", QRect(area.topLeft() - QPoint(30, 40), size),
         area.topLeft()},
        {"larger than the area", QRect(area.topLeft() + QPoint(10, 10), larger), area.topLeft()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QRect& asked = row.asked;
        auto* window = new LoggingWindow(
            log, BRect(asked.left(), asked.top(), asked.right(), asked.bottom()), 0);
        window->Show();
        ProcessKitEvents();
        const QWidget* shown = WidgetOf(*window);
        // Qt's offscreen platform draws a frame of its own around a window, and keeps that on
        // the screen too.
        const QPoint frame = shown->geometry().topLeft() - shown->frameGeometry().topLeft();
        const QPoint expected(std::max(row.shown.x(), area.left() + frame.x()),
                              std::max(row.shown.y(), area.top() + frame.y()));
        EXPECT_EQ(shown->geometry(), QRect(expected, asked.size()));
        window->Quit();
        ProcessKitEvents();
    }
}

// A board that starts at 20 keeps its full 401 x 421 below the bar, whatever height the bar
// takes: when the bar needs more than 20, the board moves down and the window grows.
TEST_F(WindowTest, BoardSitsWholeBelowAMenuBarOfAnyHeight) {
    const QFont normal = QApplication::font();
    // 0 keeps the normal font; 40 makes a bar too tall for the 20 rows above the board.
    for (const int fontPixels : {0, 40}) {
        SCOPED_TRACE("font of " + std::to_string(fontPixels) + " pixels");
        if (fontPixels != 0) {
            QFont large = normal;
            large.setPixelSize(fontPixels);
            QApplication::setFont(large);
        }
        LoggingWindow* window = GameLikeWindow();
        window->Show();
        ProcessKitEvents();
        QMenuBar* bar = MenuBarOf(*window);
        ASSERT_NE(bar, nullptr);
        const QRect board = WidgetOf(*view)->geometry();
        const int barHeight = bar->geometry().height();

        EXPECT_GE(barHeight, bar->sizeHint().height()) << "the menu is never clipped";
        EXPECT_EQ(bar->geometry().top(), 0);
        EXPECT_EQ(bar->geometry().width(), 401);
        EXPECT_EQ(board.size(), QSize(401, 421));
        // A bar 50 high would put the board at 50 and make the window 50 + 421 = 471 high; a bar
        // of 15 would leave the board at 20 and the window at 441.
        EXPECT_EQ(board.top(), std::max(20, barHeight));
        EXPECT_EQ(WidgetOf(*window)->size(), QSize(401, board.top() + 421));
        if (fontPixels != 0) {
            EXPECT_GT(board.top(), 20) << "this bar needs more than 20";
        }
        // Moving down changes the view's Frame only. Its own coordinates still start at 0, so
        // drawing code need not know the bar's height.
        EXPECT_EQ(view->Bounds(), BRect(0, 0, 400, 420));
        EXPECT_EQ(view->Frame().top, board.top());
        window->Quit();
        ProcessKitEvents();
        // The font belongs to the whole application, so it is put back before the next pass or
        // test.
        QApplication::setFont(normal);
    }
}

TEST_F(WindowTest, MenuBarIsBuiltFromTheMenuTree) {
    LoggingWindow* window = GameLikeWindow();
    QMenuBar* bar = MenuBarOf(*window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "Game");
    EXPECT_EQ(bar->actions()[1]->text(), "Help");

    const QList<QAction*> game = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(game.size(), 3);
    EXPECT_EQ(game[0]->text(), "New game");
    EXPECT_EQ(game[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(game[1]->isSeparator());
    // Qt stores a literal ampersand as "&&"; this turns it back into the label given to BMenuItem.
    EXPECT_EQ(game[2]->text().replace("&&", "&"), "Save & quit");
    EXPECT_EQ(game[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q));
}

// A hidden window may build its Qt menus late, but whatever order a program joins its menus and
// views in, a view's frame lies below the bar from the moment it joins, the window shows the whole
// tree, and a menu added later still joins the bar. The Qt bar is looked at as Qt has it.
TEST_F(WindowTest, TheMenuBarFollowsItsTreeWhateverTheOrderOfCalls) {
    enum Step { kBar, kGame, kView, kShow, kHelp };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } orders[] = {
        {"menus, then the view", {kBar, kGame, kHelp, kView, kShow}},
        {"the view, then menus", {kView, kBar, kGame, kHelp, kShow}},
        {"menus and no view", {kBar, kGame, kHelp, kShow}},
        {"a menu added once shown", {kBar, kGame, kView, kShow, kHelp}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        auto* window = new LoggingWindow(log);
        const auto qtBar = [window] { return WidgetOf(*window)->findChild<QMenuBar*>(); };
        BMenuBar* bar = nullptr;
        LoggingView* board = nullptr;
        for (const Step step : order.steps) {
            if (step == kBar) {
                bar = new BMenuBar(window->Bounds(), "menu_bar");
                window->AddChild(bar);
            } else if (step == kGame || step == kHelp) {
                auto* menu = new BMenu(step == kGame ? "Game" : "Help");
                menu->AddItem(new BMenuItem(step == kGame ? "New game" : "About",
                                            new BMessage(Code("GMnw")), 'N'));
                bar->AddItem(menu);
            } else if (step == kView) {
                board = new LoggingView(log, BRect(0, 20, 400, 440));
                window->AddChild(board);
            } else {
                window->Show();
            }
            ProcessKitEvents();
            // Read without building anything: the window grows for the bar only below a view.
            const int below =
                board != nullptr && qtBar() ? std::max(20, qtBar()->geometry().height()) : 20;
            EXPECT_EQ(window->Frame(), BRect(100, 100, 500, 100 + below + 420))
                << "after step " << step;
            if (board != nullptr) {
                EXPECT_EQ(board->Frame().top, below) << "after step " << step;
                EXPECT_EQ(WidgetOf(*board)->geometry(), QRect(0, below, 401, 421));
            }
        }
        ASSERT_NE(qtBar(), nullptr);
        QStringList titles;
        for (const QAction* action : qtBar()->actions()) titles << action->text();
        EXPECT_EQ(titles, QStringList({"Game", "Help"}));
        EXPECT_GE(qtBar()->geometry().height(), qtBar()->sizeHint().height())
            << "the menu is never clipped";
        window->Quit();
        ProcessKitEvents();
    }
}

TEST_F(WindowTest, MenuCommandReachesMessageReceivedByClickAndByShortcut) {
    LoggingWindow* window = GameLikeWindow();
    ShowActive(window);
    // Clicked as a person clicks, through the windows as the platform delivers it: "Help" in the
    // bar opens its menu, then "About" in that menu chooses the command. The pointer goes from one
    // to the other, as Qt may take a press where the menu opened for the end of the click that
    // opened it.
    QWidget* shown = WidgetOf(*window);
    QMenuBar* bar = MenuBarOf(*window);
    QAction* helpTitle = bar->actions()[1];
    QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(shown, bar->actionGeometry(helpTitle).center()));
    QMenu* help = helpTitle->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                      help->actionGeometry(help->actions()[0]).center());
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message HLab"}));

    log.calls.clear();
    QTest::keyClick(WidgetOf(*view), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(WidgetOf(*view), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message GMnw", "Message GMqt"})) << "and no KeyDown";
}

// One key press and what KeyDown should receive for it. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* bytes;  // null: KeyDown is not called
};

// WindowTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KeyTranslationTest : public WindowTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslationTest, KeyPressReachesKeyDownAsItsBytes) {
    const KeyCase& row = GetParam();
    LoggingWindow* window = GameLikeWindow();
    ShowActive(window);
    for (const bool autoRepeat : {false, true}) {
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString::fromUtf8(row.text),
                        autoRepeat);
        // Sent straight to the view's widget, once as a first press and once as a repeat, with no
        // release between them.
        QApplication::sendEvent(WidgetOf(*view), &press);
    }
    ProcessKitEvents();
    if (row.bytes == nullptr) {
        EXPECT_TRUE(log.calls.empty());
    } else {
        // Two equal entries, one for each press: the Left row expects "Key 1c" twice.
        EXPECT_EQ(log.calls, Calls(2, KeyCall(row.bytes))) << "auto-repeat arrives as presses";
    }
}

// Arrows and page keys carry no text, so their bytes must come from the key code, while the
// two-byte character passes on its UTF-8 text. Ctrl+K carries the text 0x0b, the very byte that
// PageUp delivers, so passing it on would look like PageUp.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslationTest,
    testing::Values(KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, "", "\x1c"},
                    KeyCase{"Right", Qt::Key_Right, Qt::NoModifier, "", "\x1d"},
                    KeyCase{"Up", Qt::Key_Up, Qt::NoModifier, "", "\x1e"},
                    KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, "", "\x1f"},
                    KeyCase{"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, "", "\x1c"},
                    KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r", "\n"},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "\n"},
                    KeyCase{"PageUp", Qt::Key_PageUp, Qt::NoModifier, "", "\x0b"},
                    KeyCase{"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", "\x0c"},
                    KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, "a", "a"},
                    KeyCase{"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, "A", "A"},
                    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
                    KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
                    KeyCase{"TwoByteCharacter", Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9",
                            "\xc3\xa9"},
                    KeyCase{"ControlLetter", Qt::Key_K, Qt::ControlModifier, "\x0b", nullptr},
                    KeyCase{"ControlArrow", Qt::Key_Left, Qt::ControlModifier, "", nullptr},
                    KeyCase{"FunctionKey", Qt::Key_F1, Qt::NoModifier, "", nullptr},
                    KeyCase{"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, "", nullptr}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The keys that Qt uses to move the focus between widgets, or into the menu bar, leave it with
// the view that took it.
TEST_F(WindowTest, FocusStaysWithTheViewThatTookIt) {
    LoggingWindow* window = GameLikeWindow();
    ShowActive(window);
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(*view));
    EXPECT_TRUE(view->IsFocus());
    EXPECT_EQ(window->CurrentFocus(), view);

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Alt", Qt::Key_Alt, Qt::AltModifier},
        {"F10", Qt::Key_F10, Qt::NoModifier},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // Sent to whichever widget has the focus now, so a key that moved it would also affect the
        // keys after it.
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        ProcessKitEvents();
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*view));
        EXPECT_EQ(MenuBarOf(*window)->activeAction(), nullptr);
    }
    EXPECT_EQ(window->CurrentFocus(), view);

    // Giving up the focus leaves the window with none; it does not pass to another view.
    view->MakeFocus(false);
    EXPECT_FALSE(view->IsFocus());
    EXPECT_EQ(window->CurrentFocus(), nullptr);
}

}  // namespace

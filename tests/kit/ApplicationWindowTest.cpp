// Windows on screen: geometry, the menu bar and its commands, the keys that reach KeyDown, the
// focus.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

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

TEST_F(WindowTest, MenuCommandReachesMessageReceivedByClickAndByShortcut) {
    LoggingWindow* window = GameLikeWindow();
    ShowActive(window);
    QMenu* help = MenuBarOf(*window)->actions()[1]->menu();

    help->popup(WidgetOf(*window)->mapToGlobal(QPoint(0, 0)));
    // The popup must be on screen before the click, which is aimed at the centre of the item's
    // place in it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(help->actions()[0]).center());
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message HLab"}));

    log.calls.clear();
    // The keys go to the board, not the bar. They must be taken as shortcuts before the board sees
    // them, or "Key ..." entries would join the two messages.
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

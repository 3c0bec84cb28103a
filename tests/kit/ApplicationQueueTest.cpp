// The kit's queue: posted messages in order, alerts holding everything back, Draw scheduling,
// quitting.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "Alert.h"
#include "ApplicationTestSupport.h"
#include "MessageRunner.h"
#include "ViewImage.h"

namespace {

using Calls = std::vector<std::string>;

class QueueTest : public KitTest {
protected:
    // A shown window with one drawing view, everything it had queued delivered.
    LoggingWindow* ShownWindow(const char* viewName = "board") {
        auto* window = new LoggingWindow(log);
        view = new LoggingView(log, BRect(0, 0, 400, 440), viewName);
        window->AddChild(view);
        window->Show();
        ProcessKitEvents();
        log.calls.clear();
        return window;
    }

    LoggingView* view = nullptr;
};

// Even a handler that runs the event loop itself sees the messages it posts only after it returns.
TEST_F(QueueTest, PostedMessagesArriveInOrderAfterTheOneBeingHandled) {
    LoggingWindow* window = ShownWindow();
    window->onMessage = [&](uint32 what) {
        if (what != Code("frst")) return;
        window->PostMessage(Code("scnd"));
        BMessage third(Code("thrd"));
        window->PostMessage(&third);
        third.what = Code("chgd");  // the queue holds a copy
        ProcessKitEvents();
        log.Add("first returns");
    };
    window->PostMessage(Code("frst"));
    EXPECT_TRUE(log.calls.empty()) << "posting returns before the message is handled";
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message frst", "first returns", "Message scnd", "Message thrd"}));
    EXPECT_EQ(window->PostMessage(nullptr), B_BAD_VALUE);
}

// While the panel is open a message, a key and a Draw request wait; they arrive in the order
// they were made once the panel has closed and the message that opened it, if any, has returned.
// Then every view of every window is drawn once more.
TEST_F(QueueTest, AlertHoldsEverythingBackUntilItHasClosed) {
    for (const bool fromMessage : {true, false}) {
        SCOPED_TRACE(fromMessage ? "opened by a message" : "opened outside any message");
        auto* other = new LoggingWindow(log, BRect(600, 100, 700, 200));
        other->AddChild(new LoggingView(log, BRect(0, 0, 100, 100), "other"));
        other->Show();
        LoggingWindow* window = ShownWindow();

        be_app->SetAlertResponder([&](const BAlert& alert) {
            EXPECT_STREQ(alert.Title(), "About");
            EXPECT_EQ(alert.CountButtons(), 2);
            EXPECT_STREQ(alert.ButtonLabel(1), "Cool");
            window->PostMessage(Code("wait"));
            QTest::keyClick(WidgetOf(*view), Qt::Key_A);
            view->Invalidate();
            ProcessKitEvents();
            log.Add("panel closes");
            return 1;
        });
        const auto openAlert = [&] {
            const int32 pressed = (new BAlert("About", "text", "Fine", "Cool", nullptr,
                                              B_WIDTH_AS_USUAL, B_INFO_ALERT))
                                      ->Go();
            log.Add("Go returned " + std::to_string(pressed));
        };
        Calls expected = {"panel closes", "Go returned 1", "Message wait",
                          "Key 61",       "Draw board",    "Draw other"};
        if (fromMessage) {
            window->onMessage = [&](uint32 what) {
                if (what == Code("alrt")) openAlert();
            };
            window->PostMessage(Code("alrt"));
            expected.insert(expected.begin(), "Message alrt");
        } else {
            openAlert();
        }
        ProcessKitEvents();
        EXPECT_EQ(log.calls, expected);
        window->Quit();
        other->Quit();
        ProcessKitEvents();
    }
}

// After the panel no view is drawn in a window that has none to draw, and what waited in its
// queue must still arrive.
TEST_F(QueueTest, AMessagePostedDuringAnAlertArrivesInAWindowThatDrawsNothing) {
    auto* window = new LoggingWindow(log);
    window->Show();
    ProcessKitEvents();
    be_app->SetAlertResponder([&](const BAlert&) {
        window->PostMessage(Code("wait"));
        ProcessKitEvents();  // as the panel's own event loop does while it is open
        EXPECT_TRUE(log.calls.empty());
        return 0;
    });
    (new BAlert("About", "text", "Cool"))->Go();
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message wait"}));
}

// While a panel is open a runner's message waits in the queue: it keeps its place there, ahead of
// what was posted after it, and is not joined by another however many intervals pass.
TEST_F(QueueTest, ARunnersWaitingMessageKeepsItsPlaceAndIsNotJoinedByAnother) {
    LoggingWindow* window = ShownWindow();
    const BMessage tick(Code("tick"));
    std::unique_ptr<BMessageRunner> runner;
    be_app->SetAlertResponder([&](const BAlert&) {
        runner = std::make_unique<BMessageRunner>(window, &tick, 1000);
        EXPECT_EQ(runner->InitCheck(), B_OK);
        // Many intervals, even on an emulated machine, before and after the other message.
        QTest::qWait(200);
        window->PostMessage(Code("next"));
        QTest::qWait(200);
        runner.reset();
        return 0;
    });
    (new BAlert("About", "text", "Cool"))->Go();
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Message tick", "Message next", "Draw board"}));
}

// Without a responder a person answers a real modal message box.
TEST_F(QueueTest, AlertWithoutResponderAsksThroughAModalMessageBox) {
    ShownWindow();
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            QCoreApplication::exit();  // ends the panel's loop, whatever it is
            return;
        }
        inspected = true;
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->windowTitle(), "Choose");
        EXPECT_EQ(box->text(), "Which one?");
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QStringList labels;
        for (QAbstractButton* button : buttons) labels << button->text();
        EXPECT_EQ(labels, (QStringList{"First", "Second", "Third"})) << "left to right";
        if (buttons.size() == 3) buttons[1]->click();
    });
    const int32 pressed = (new BAlert("Choose", "Which one?", "First", "Second", "Third",
                                      B_WIDTH_FROM_WIDEST, B_INFO_ALERT))
                              ->Go();
    EXPECT_TRUE(inspected);
    EXPECT_EQ(pressed, 1);
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"Draw board"}));
}

TEST_F(QueueTest, DrawsOnFirstShowAndWhenInvalidatedButNeverToPutTheImageOnScreen) {
    auto* window = new LoggingWindow(log);
    view = new LoggingView(log, BRect(0, 0, 400, 440));
    window->AddChild(view);
    ProcessKitEvents();
    EXPECT_TRUE(log.calls.empty()) << "a hidden window draws nothing";

    const struct {
        const char* step;
        std::function<void()> act;
        Calls calls;
    } steps[] = {
        {"show", [&] { window->Show(); }, {"Draw board"}},
        {"invalidate three times",
         [&] {
             for (int i = 0; i < 3; i++) view->Invalidate();
         },
         {"Draw board"}},
        {"sync", [&] { view->Sync(); }, {}},
        {"repaint the widget", [&] { WidgetOf(*view)->repaint(); }, {}},
        {"show again", [&] { window->Show(); }, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        log.calls.clear();
        step.act();
        ProcessKitEvents();
        EXPECT_EQ(log.calls, step.calls);
    }
}

// A window's views are drawn as it shows, on a thread of their own: what that drawing leaves in a
// view's text cache must serve the drawings after it on the application's thread, the same strings
// at pens between pixels included, once the drawing's thread has ended.
TEST_F(QueueTest, TextDrawnAsTheWindowShowsIsDrawnAgainAfterwards) {
    const auto drawTitle = [](BView& view, float shift) {
        view.SetHighColor({255, 255, 255, 255});
        view.FillRect(view.Bounds());
        view.SetHighColor({20, 20, 80, 255});
        view.SetFontSize(72);
        view.MovePenTo(12 + shift, 160);
        view.DrawString("Kestrolan");
        view.SetFontSize(20);
        view.MovePenTo(120 + shift, 220);
        view.DrawString("Levels completed:");
    };
    class TitleView : public BView {
    public:
        explicit TitleView(std::function<void(BView&)> draw)
            : BView(BRect(0, 0, 400, 420), "title", B_FOLLOW_NONE, B_WILL_DRAW),
              draw_(std::move(draw)) {}
        void Draw(BRect) override { draw_(*this); }

    private:
        std::function<void(BView&)> draw_;
    };
    float shift = 0;
    auto* window = new LoggingWindow(log);
    auto* title = new TitleView([&](BView& view) { drawTitle(view, shift); });
    window->AddChild(title);
    window->Show();
    ProcessKitEvents();
    for (const float next : {0.0f, 0.25f, 0.5f, 0.0f}) {
        SCOPED_TRACE(next);
        shift = next;
        title->Invalidate();
        ProcessKitEvents();
        BView direct(BRect(0, 0, 400, 420), "direct", B_FOLLOW_NONE, B_WILL_DRAW);
        ViewAccess::Surface(direct).textPath = TextPath::Direct;
        SetViewPixelRatio(direct, ViewImage(*title).devicePixelRatio());
        drawTitle(direct, next);
        EXPECT_TRUE(ViewImage(*title) == ViewImage(direct));
    }
}

// What reaches the screen is the image as it stands, without a Draw in between.
TEST_F(QueueTest, SyncPutsTheImageOnScreen) {
    ShownWindow();
    view->SetHighColor({200, 0, 0, 255});
    view->FillRect(BRect(0, 0, 9, 9));
    view->Sync();
    const QImage shown = WidgetOf(*view)->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(401, 441));
    EXPECT_EQ(shown.pixelColor(9, 9), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(255, 255, 255));
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(QueueTest, CloseBoxAsksTheWindowAndQuitDoesNot) {
    const struct {
        const char* how;
        bool mayClose;
        bool byQuit;
        Calls calls;
        bool closed;
    } cases[] = {
        {"close box, agreed", true, false, {"QuitRequested"}, true},
        {"close box, refused", false, false, {"QuitRequested"}, false},
        {"Quit()", false, true, {}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.how);
        LoggingWindow* window = ShownWindow();
        window->mayClose = row.mayClose;
        if (row.byQuit) {
            window->Quit();
        } else {
            WidgetOf(*window)->close();
        }
        ProcessKitEvents();
        EXPECT_EQ(log.calls, row.calls);
        EXPECT_EQ(Alive(window), !row.closed);
        if (!row.closed) {
            EXPECT_FALSE(window->IsHidden());
            window->Quit();
        }
        ProcessKitEvents();
    }
}

// Once a window has quit, what was queued for it and what is posted to it are never handled.
TEST_F(QueueTest, AWindowThatHasQuitRefusesMessages) {
    LoggingWindow* window = ShownWindow();
    window->PostMessage(Code("erly"));
    window->Quit();
    EXPECT_EQ(window->PostMessage(Code("late")), B_ERROR);
    ProcessKitEvents();
    EXPECT_FALSE(Alive(window));
    EXPECT_TRUE(log.calls.empty());
}

// The game's window asks the application to quit from its own QuitRequested, while the
// application is asking it: the second request, and the one posted twice, change nothing.
TEST_F(QueueTest, QuitRequestedTwiceClosesTheWindowsOnceAndRunReturns) {
    LoggingWindow* window = ShownWindow();
    window->askApplicationToQuit = true;
    be_app->PostMessage(B_QUIT_REQUESTED);
    be_app->PostMessage(B_QUIT_REQUESTED);

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "Run() did not return";
        QCoreApplication::exit();
    });
    watchdog.start(10000);
    be_app->Run();
    watchdog.stop();

    EXPECT_FALSE(Alive(window));
    ProcessKitEvents();
    EXPECT_EQ(log.calls, (Calls{"QuitRequested"}));
}

// The refusing window asks the application to quit from its QuitRequested all the same; that
// request must not start the sequence again.
TEST_F(QueueTest, WindowThatRefusesKeepsTheApplicationRunning) {
    LoggingWindow* window = ShownWindow();
    window->mayClose = false;
    window->askApplicationToQuit = true;
    be_app->PostMessage(B_QUIT_REQUESTED);
    ProcessKitEvents();
    EXPECT_TRUE(Alive(window));
    EXPECT_FALSE(window->IsHidden());

    window->mayClose = true;
    be_app->PostMessage(B_QUIT_REQUESTED);
    ProcessKitEvents();
    EXPECT_FALSE(Alive(window));
    EXPECT_EQ(log.calls, (Calls{"QuitRequested", "QuitRequested"}));
}

}  // namespace

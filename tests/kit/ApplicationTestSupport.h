// What the application suites share: a log of hook calls, and windows and views that write to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "KitTesting.h"
#include "View.h"
#include "Window.h"

// A four-character message code, as the program writes them: 'abcd'.
constexpr uint32 Code(const char (&code)[5]) {
    return static_cast<uint32>(code[0]) << 24 | static_cast<uint32>(code[1]) << 16 |
           static_cast<uint32>(code[2]) << 8 | static_cast<uint32>(code[3]);
}

// The hook calls that the kit made, in order: "Draw board", "Key 61", "Message abcd", ...
struct HookLog {
    std::vector<std::string> calls;
    std::set<BWindow*> liveWindows;

    void Add(const std::string& call) { calls.push_back(call); }
};

// "Key" and the bytes in hexadecimal: "Key 1c", "Key c3a9".
inline std::string KeyCall(const std::string& bytes) {
    std::string call = "Key ";
    static const char kDigits[] = "0123456789abcdef";
    for (const unsigned char byte : bytes) {
        call += kDigits[byte >> 4];
        call += kDigits[byte & 15];
    }
    return call;
}

inline std::string MessageCall(uint32 what) {
    std::string call = "Message ";
    for (int shift = 24; shift >= 0; shift -= 8) call += static_cast<char>((what >> shift) & 0xff);
    return call;
}

class LoggingView : public BView {
public:
    LoggingView(HookLog& log, BRect frame, const char* name = "board")
        : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), log_(log) {}

    void AttachedToWindow() override { MakeFocus(true); }
    void Draw(BRect updateRect) override {
        EXPECT_EQ(updateRect, Bounds());
        log_.Add(std::string("Draw ") + Name());
    }
    void KeyDown(const char* bytes, int32 numBytes) override {
        EXPECT_EQ(bytes[numBytes], '\0');
        log_.Add(KeyCall(std::string(bytes, static_cast<size_t>(numBytes))));
    }

private:
    HookLog& log_;
};

// A fixed-size window like the game's, 401 x 441 at (100, 100).
class LoggingWindow : public BWindow {
public:
    explicit LoggingWindow(HookLog& log, BRect frame = BRect(100, 100, 500, 540),
                           uint32 flags = B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
        : BWindow(frame, "Logging", B_TITLED_WINDOW, flags), log_(log) {
        log_.liveWindows.insert(this);
    }
    ~LoggingWindow() override { log_.liveWindows.erase(this); }

    void MessageReceived(BMessage* message) override {
        log_.Add(MessageCall(message->what));
        if (onMessage) onMessage(message->what);
    }
    bool QuitRequested() override {
        log_.Add("QuitRequested");
        if (askApplicationToQuit) be_app->PostMessage(B_QUIT_REQUESTED);
        return mayClose;
    }

    std::function<void(uint32 what)> onMessage;
    bool mayClose = true;
    bool askApplicationToQuit = false;

private:
    HookLog& log_;
};

// Closes every window that a test left open and forgets the alert responder.
class KitTest : public testing::Test {
protected:
    void TearDown() override {
        be_app->SetAlertResponder(nullptr);
        for (BWindow* window : std::set<BWindow*>(log.liveWindows)) window->Quit();
        ProcessKitEvents();
    }

    bool Alive(BWindow* window) const { return log.liveWindows.count(window) != 0; }

    HookLog log;
};

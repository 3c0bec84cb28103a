// The base of every object that owns a message queue: the application and each window.
#pragma once

#include "Message.h"

class BLooper {
public:
    BLooper();
    virtual ~BLooper();
    BLooper(const BLooper&) = delete;
    BLooper& operator=(const BLooper&) = delete;

    // Queues a message carrying only `what` and returns at once; the looper handles it after the
    // message it is handling now, in the order posted. While a modal alert runs, nothing queued
    // reaches the looper; it is handled, in order, once the alert has closed. A window that has
    // quit, until the kit deletes it, takes no more: posting to it returns B_ERROR.
    status_t PostMessage(uint32 what);
    status_t PostMessage(const BMessage* message);

    // Called for each message that the looper takes from its queue, B_QUIT_REQUESTED excepted.
    virtual void MessageReceived(BMessage* message);

    // Asked before the looper quits; true lets it quit.
    virtual bool QuitRequested();

protected:
    // Called by the kit with each message taken from the queue.
    virtual void DispatchMessage(BMessage* message);
};

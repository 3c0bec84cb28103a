// The kit's one queue of calls into program code: messages, keys and Draw, in the order they arose.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <vector>

#include "SupportDefs.h"

class BLooper;
class BWindow;

// Every call into program code that the kit makes on its own (MessageReceived, QuitRequested,
// KeyDown, Draw) goes through this queue, one at a time on the main thread: a delivery starts
// only after the one running has returned, and none starts while a modal panel is open. A Qt
// dialog's nested event loop would otherwise call into the program in the middle of another call.
class KitQueue {
public:
    KitQueue();
    ~KitQueue();
    KitQueue(const KitQueue&) = delete;
    KitQueue& operator=(const KitQueue&) = delete;

    // The running application's queue; null before the application exists and after it has gone.
    static KitQueue* Instance();

    // Queues `deliver` for `target`; `what` is the message it delivers, 0 for a key or a Draw.
    // Returns false, queueing nothing, once `target` is a window that has closed.
    bool Post(BLooper* target, uint32 what, std::function<void()> deliver);
    // Drops what is queued for `target` carrying the message `what`.
    void Drop(BLooper* target, uint32 what);
    // Whether a delivery of the message `what` to `target` is queued and not yet begun.
    bool Waiting(const BLooper* target, uint32 what) const;
    // Drops everything about `target`: its deliveries, and its place among the windows.
    void Forget(BLooper* target);

    // Deliveries wait while any modal panel is open.
    void BeginModal();
    void EndModal();

    // Whether a delivery, or the deletion of a closed window, could happen now.
    bool HasWork() const;

    // The open windows, in the order created.
    const std::vector<BWindow*>& Windows() const { return windows_; }
    void AddWindow(BWindow* window);
    // Drops the window's deliveries, refuses new ones and deletes the window as soon as no
    // delivery is running, so that a window may close itself from its own hooks.
    void CloseWindow(BWindow* window);
    // Deletes every window, open or closed: the end of the application.
    void DeleteAllWindows();

private:
    void Schedule();
    void Drain();
    void DeleteClosedWindows();

    struct Delivery {
        BLooper* target;
        uint32 what;
        std::function<void()> deliver;
    };

    QObject context_;  // scheduled drains die with the queue
    std::deque<Delivery> deliveries_;
    std::vector<BWindow*> windows_;
    std::vector<BWindow*> closed_;
    int modalDepth_ = 0;
    bool delivering_ = false;
    bool scheduled_ = false;
};

// Loopers: posting messages into the kit's queue and handing them to the hooks.
#include "Looper.h"

#include <memory>

#include "qt/KitQueue.h"

BLooper::BLooper() = default;

BLooper::~BLooper() {
    // Queued handlers capture this looper as a raw pointer, so the queue hears of its end here;
    // Instance() may be null by then.
    if (KitQueue* queue = KitQueue::Instance()) queue->Forget(this);
}

status_t BLooper::PostMessage(uint32 what) {
    const BMessage message(what);
    return PostMessage(&message);
}

status_t BLooper::PostMessage(const BMessage* message) {
    if (message == nullptr) return B_BAD_VALUE;
    KitQueue* queue = KitQueue::Instance();
    if (queue == nullptr) return B_NO_INIT;
    // The handler runs after this call returns, when the caller's message may be gone, as the
    // local one in PostMessage(uint32) is; so it owns a copy.
    auto copy = std::make_shared<BMessage>(*message);
    const bool queued =
        queue->Post(this, copy->what, [this, copy] { DispatchMessage(copy.get()); });
    return queued ? B_OK : B_ERROR;
}

void BLooper::MessageReceived(BMessage*) {}

bool BLooper::QuitRequested() {
    return true;
}

void BLooper::DispatchMessage(BMessage* message) {
    if (message->what == B_QUIT_REQUESTED) {
        // The answer is dropped: at this level a quit request only runs the hook and never reaches
        // MessageReceived.
        QuitRequested();
        return;
    }
    MessageReceived(message);
}

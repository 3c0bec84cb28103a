// Message runners: a timer of the kit's that posts into a looper's queue.
#include "MessageRunner.h"

#include "qt/KitQueue.h"
#include "qt/RunnerTimer.h"

BMessageRunner::BMessageRunner(BLooper* target, const BMessage* message, bigtime_t interval) {
    if (target == nullptr || message == nullptr || interval <= 0 || KitQueue::Instance() == nullptr)
        return;
    const BMessage copy = *message;
    // A copy that waits keeps its place in the queue, behind what came before it.
    timer_ = std::make_unique<RunnerTimer>(std::chrono::microseconds(interval), [target, copy] {
        if (!KitQueue::Instance()->Waiting(target, copy.what)) target->PostMessage(&copy);
    });
}

BMessageRunner::~BMessageRunner() = default;

status_t BMessageRunner::InitCheck() const {
    return timer_ ? B_OK : B_NO_INIT;
}

// The kit's one queue of calls into program code, held while a delivery runs or a panel is open.
#include "KitQueue.h"

#include <algorithm>
#include <utility>

#include "Window.h"

namespace {

KitQueue* instance = nullptr;

template <typename T>
void Erase(std::vector<T*>& list, const void* item) {
    // Compares bare addresses, which lets Forget look for a BLooper among BWindow pointers without
    // a cast. An item that is not listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool Contains(const std::vector<BWindow*>& list, const BLooper* looper) {
    return std::find(list.begin(), list.end(), looper) != list.end();
}

}  // namespace

KitQueue::KitQueue() {
    instance = this;
}

KitQueue::~KitQueue() {
    instance = nullptr;
}

KitQueue* KitQueue::Instance() {
    return instance;
}

bool KitQueue::Post(BLooper* target, uint32 what, std::function<void()> deliver) {
    if (Contains(closed_, target)) return false;
    deliveries_.push_back({target, what, std::move(deliver)});
    Schedule();
    return true;
}

void KitQueue::Drop(BLooper* target, uint32 what) {
    std::erase_if(deliveries_, [&](const Delivery& delivery) {
        return delivery.target == target && delivery.what == what;
    });
}

bool KitQueue::Waiting(const BLooper* target, uint32 what) const {
    return std::any_of(deliveries_.begin(), deliveries_.end(), [&](const Delivery& delivery) {
        return delivery.target == target && delivery.what == what;
    });
}

void KitQueue::Forget(BLooper* target) {
    std::erase_if(deliveries_, [&](const Delivery& delivery) { return delivery.target == target; });
    Erase(windows_, target);
    Erase(closed_, target);
}

void KitQueue::BeginModal() {
    ++modalDepth_;
}

void KitQueue::EndModal() {
    --modalDepth_;
    // A drain that ran while the panel was open left the deliveries queued and scheduled nothing,
    // so they need a new one here. With two panels open, closing one leaves the depth at 1, and
    // that drain delivers nothing either.
    Schedule();
}

bool KitQueue::HasWork() const {
    if (delivering_) return false;
    // Closed windows count even under a panel, because Drain deletes them before it looks at the
    // modal depth.
    return !closed_.empty() || (modalDepth_ == 0 && !deliveries_.empty());
}

void KitQueue::AddWindow(BWindow* window) {
    windows_.push_back(window);
}

void KitQueue::CloseWindow(BWindow* window) {
    if (Contains(closed_, window)) return;
    // A delivery already running is not in this list, since Drain moved it out, so a window
    // closing itself does not destroy the function it is called from.
    std::erase_if(deliveries_, [&](const Delivery& delivery) { return delivery.target == window; });
    Erase(windows_, window);
    closed_.push_back(window);
    Schedule();
}

void KitQueue::DeleteAllWindows() {
    // Both lists are emptied before the first delete, so a destructor that calls Forget cannot
    // change the list being walked.
    std::vector<BWindow*> doomed = std::exchange(closed_, {});
    doomed.insert(doomed.end(), windows_.begin(), windows_.end());
    windows_.clear();
    for (BWindow* window : doomed) delete window;
}

void KitQueue::Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { Drain(); }, Qt::QueuedConnection);
}

// One delivery per turn of the event loop, so that input and painting keep flowing between them.
// A drain that finds a delivery running does nothing: that delivery schedules the next when it
// returns.
void KitQueue::Drain() {
    // Cleared before anything is delivered, so that a Post made during the delivery can schedule
    // another drain.
    scheduled_ = false;
    if (delivering_) return;
    DeleteClosedWindows();
    if (modalDepth_ > 0 || deliveries_.empty()) return;

    // Taken off the queue before the call, because the program code may post, drop or forget
    // deliveries meanwhile.
    Delivery delivery = std::move(deliveries_.front());
    deliveries_.pop_front();
    delivering_ = true;
    delivery.deliver();
    delivering_ = false;

    DeleteClosedWindows();
    if (!deliveries_.empty()) Schedule();
}

void KitQueue::DeleteClosedWindows() {
    for (BWindow* window : std::exchange(closed_, {})) delete window;
}

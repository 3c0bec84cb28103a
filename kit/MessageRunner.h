// Messages posted to a looper at an interval, so that a program can come back to a task later
// without waiting for it.
#pragma once

#include <memory>

#include "Looper.h"

class RunnerTimer;

class BMessageRunner {
public:
    // Posts a copy of `message` to `target` every `interval` microseconds (> 0), the first one
    // interval from now, until the runner is deleted; a copy still waiting in the target's queue,
    // as while a modal alert runs, keeps its place there and is not joined by another. Delete the
    // runner before `target`.
    // Needs the application object; InitCheck says B_NO_INIT without one.
    BMessageRunner(BLooper* target, const BMessage* message, bigtime_t interval);
    ~BMessageRunner();
    BMessageRunner(const BMessageRunner&) = delete;
    BMessageRunner& operator=(const BMessageRunner&) = delete;

    status_t InitCheck() const;

private:
    std::unique_ptr<RunnerTimer> timer_;
};

// The Qt timer behind a message runner.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// Calls `fire` on the main thread every `interval`, from one interval after construction until
// destruction.
class RunnerTimer {
public:
    RunnerTimer(std::chrono::microseconds interval, std::function<void()> fire);

private:
    QTimer timer_;
};

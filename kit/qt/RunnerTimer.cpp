// The Qt timer behind a message runner.
#include "RunnerTimer.h"

#include <algorithm>

RunnerTimer::RunnerTimer(std::chrono::microseconds interval, std::function<void()> fire) {
    QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    // Qt counts in milliseconds: a shorter interval would spin.
    timer_.start(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(interval),
                          std::chrono::milliseconds(1)));
}

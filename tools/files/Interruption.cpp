// The interrupt handler that removes a tool's new copy before the interrupt ends the tool.
#include "Interruption.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>

namespace tools {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// What the handler may read, on whichever thread the signal comes: only lock-free atomics, and
// the copy's name once `phase` says it is there.
enum Phase : int { kIdle, kWriting, kCopyNamed };
std::atomic<int> phase{kIdle};
std::atomic<int> waitingSignal{0};
char copyName[PATH_MAX];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may use it");

struct sigaction previous[std::size(kSignals)];
bool taken[std::size(kSignals)];

// Ends the process as `signal` would have without the handler.
void EndBy(int signal) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

extern "C" void OnInterrupt(int signal) {
    switch (phase.load()) {
        case kWriting:
            // The copy may exist already, with its name not yet told: CopyMade ends the process.
            waitingSignal.store(signal);
            return;
        case kCopyNamed:
            unlink(copyName);
            break;
        default:
            break;
    }
    EndBy(signal);
}

}  // namespace

CopyRemovedOnInterrupt::CopyRemovedOnInterrupt() {
    waitingSignal.store(0);
    phase.store(kWriting);
    for (size_t i = 0; i < std::size(kSignals); i++) {
        // An interrupt that the tool was started to ignore, or that something else handles,
        // is left as it is.
        taken[i] = sigaction(kSignals[i], nullptr, &previous[i]) == 0 &&
                   (previous[i].sa_flags & SA_SIGINFO) == 0 && previous[i].sa_handler == SIG_DFL;
        if (!taken[i]) continue;
        struct sigaction handler {};
        handler.sa_handler = OnInterrupt;
        handler.sa_flags = SA_RESTART;
        sigemptyset(&handler.sa_mask);
        for (const int other : kSignals) sigaddset(&handler.sa_mask, other);
        sigaction(kSignals[i], &handler, nullptr);
    }
}

CopyRemovedOnInterrupt::~CopyRemovedOnInterrupt() {
    phase.store(kIdle);
    for (size_t i = 0; i < std::size(kSignals); i++) {
        if (taken[i]) sigaction(kSignals[i], &previous[i], nullptr);
    }
    // The copy is renamed or removed by now: an interrupt that waited for its name ends the
    // process here.
    if (const int signal = waitingSignal.exchange(0); signal != 0) raise(signal);
}

void CopyRemovedOnInterrupt::CopyMade(const char* copy) {
    // A name too long to keep leaves an interrupt waiting until the copy is renamed or removed.
    if (std::strlen(copy) >= sizeof copyName) return;
    std::strcpy(copyName, copy);
    phase.store(kCopyNamed);
    if (const int signal = waitingSignal.load(); signal != 0) {
        unlink(copyName);
        EndBy(signal);
    }
}

}  // namespace tools

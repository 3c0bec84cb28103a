// What a program draws into its windows, seen from outside it: the X server's Damage extension
// reports every drawing into a top-level window, so frames can be timed and counted.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

class FrameWatch {
public:
    // Watches every top-level window of `display` (":N"), those there now and those created
    // later; throws when the display cannot be reached or has no Damage extension.
    explicit FrameWatch(const std::string& display);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // One drawing request that changed a window's pixels, and when this watch heard of it.
    struct Frame {
        uint32_t window;
        std::chrono::steady_clock::time_point seen;
    };
    // The next drawing within `timeout`; nothing when there is none.
    std::optional<Frame> Next(std::chrono::milliseconds timeout);
    // The drawings into `window` within the next `period`, which it waits out in full.
    int Count(uint32_t window, std::chrono::milliseconds period);
    // Waits until `window` has gone a while without drawing (giving up after some seconds), so
    // that what is counted next comes from what follows.
    void Settle(uint32_t window);

private:
    void Watch(uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint8_t damageEvent_ = 0;
};

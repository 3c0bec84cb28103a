// What a program draws into its windows, seen through the X server's Damage extension.
#include "FrameWatch.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Set on a damage report that more reports of the same drawing follow.
constexpr uint8_t kMoreFollow = 0x80;

}  // namespace

// The root window's events are selected before the existing children are listed, so a window
// created between the two steps is not missed.
FrameWatch::FrameWatch(const std::string& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect returns a connection object even when it fails, so the error state is tested
    // rather than a null pointer.
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach " + display);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The screen number comes from the display name: ":5" gives 0, so the loop does not run and
    // the first screen's root is taken.
    for (int i = 0; i < screenNumber; i++) xcb_screen_next(&screens);
    root_ = screens.data->root;

    // The reply belongs to the connection's cache and must not be freed here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        throw std::runtime_error(display + " has no Damage extension");
    }
    // The server assigns each extension its event numbers at run time, so the code to compare with
    // is this base plus the offset.
    damageEvent_ = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    // The protocol wants the version negotiated before any other Damage request; the reply itself
    // is not needed.
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));

    // Windows created from now on are announced before anything can draw into them.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &std::free);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); i++) Watch(children[i]);
    }
    // Requests wait in xcb's buffer, and Next does not flush before it first sleeps.
    xcb_flush(connection_);
}

FrameWatch::~FrameWatch() {
    xcb_disconnect(connection_);
}

// Only queues the request, so callers must flush. The damage id is not kept, since the server
// drops the object when the connection closes.
void FrameWatch::Watch(uint32_t window) {
    // Every drawing request is reported on its own, so that two frames never merge into one.
    xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
}

std::optional<FrameWatch::Frame> FrameWatch::Next(std::chrono::milliseconds timeout) {
    // A fixed deadline keeps ignored events from extending the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The queue is emptied before poll() because events xcb has already read no longer make
        // the descriptor readable.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            // The top bit only marks events sent by another client.
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root_) Watch(created->window);
                xcb_flush(connection_);
            } else if (type == damageEvent_) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // A drawing of three rectangles arrives as three reports, the first two flagged,
                // and yields one Frame.
                if (damage->level & kMoreFollow) continue;
                return Frame{damage->drawable, std::chrono::steady_clock::now()};
            }
            // Errors about windows that went before they could be watched, and other
            // notifications, say nothing about frames.
        }
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("lost the display");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond left truncates to 0 and ends the wait.
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(left.count()));
    }
}

// Drawings into other windows are taken off the queue too and lost to later calls.
int FrameWatch::Count(uint32_t window, std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    int frames = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return frames;
        const std::optional<Frame> frame = Next(left);
        if (frame && frame->window == window) frames++;
    }
}

// At most 30 rounds of 300 ms, about 9 seconds; the caller is not told whether the window went
// quiet.
void FrameWatch::Settle(uint32_t window) {
    constexpr auto kQuiet = std::chrono::milliseconds(300);
    for (int tries = 0; tries < 30 && Count(window, kQuiet) > 0; tries++) {
    }
}

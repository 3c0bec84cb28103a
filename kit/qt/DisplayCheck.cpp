// The check, before Qt starts, that there is a display to open windows on.
#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool XDisplayReachable(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

[[noreturn]] void NoDisplay(const char* program) {
    std::fprintf(stderr,
                 "%s: there is no display to show its window on (DISPLAY and WAYLAND_DISPLAY are "
                 "not set); run it in a desktop session, or without one under a virtual X "
                 "server: xvfb-run -a %s\n",
                 program, program);
    std::exit(1);
}

[[noreturn]] void UnreachableDisplay(const char* program, const std::string& display) {
    std::fprintf(stderr,
                 "%s: cannot reach the X display \"%s\" that DISPLAY names; start its X server, "
                 "set DISPLAY to a running one, or run it under a virtual X server: "
                 "xvfb-run -a %s\n",
                 program, display.c_str(), program);
    std::exit(1);
}

}  // namespace

void ExitUnlessDisplayAvailable(const char* program) {
    const std::string platform = Environment("QT_QPA_PLATFORM");
    const std::string display = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");

    const bool xcbChosen = platform == "xcb" || platform.starts_with("xcb:");
    // Any other platform chosen by name (offscreen, wayland, vnc...) is Qt's to judge.
    if (!platform.empty() && !xcbChosen) return;
    if (display.empty() && (xcbChosen || wayland.empty())) NoDisplay(program);
    // Without a platform chosen, a Wayland display is Qt's first choice.
    if (!xcbChosen && !wayland.empty()) return;
    if (!XDisplayReachable(display)) UnreachableDisplay(program, display);
}

// Constants of the interface: key bytes, modifier keys, view resizing modes and view flags.
#pragma once

#include "SupportDefs.h"

// The single bytes that the keys without a printable character produce.
enum {
    B_ENTER = 10,
    B_PAGE_UP = 11,
    B_PAGE_DOWN = 12,
    B_LEFT_ARROW = 28,
    B_RIGHT_ARROW = 29,
    B_UP_ARROW = 30,
    B_DOWN_ARROW = 31,
};

// Modifier keys. The command key is Control on this platform (Qt shows it as Command on macOS).
enum {
    B_SHIFT_KEY = 0x0001,
    B_COMMAND_KEY = 0x0002,
    B_CONTROL_KEY = 0x0004,
    B_OPTION_KEY = 0x0040,
};

// How a view follows its parent's size; a fixed-size window never resizes its views.
constexpr uint32 B_FOLLOW_NONE = 0;
constexpr uint32 B_FOLLOW_TOP = 0x0010;
constexpr uint32 B_FOLLOW_TOP_BOTTOM = 0x0030;
constexpr uint32 B_FOLLOW_LEFT_RIGHT = 0x1204;
constexpr uint32 B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM;

// View flags: a view with B_WILL_DRAW paints itself through its Draw hook.
constexpr uint32 B_WILL_DRAW = 0x20000000;

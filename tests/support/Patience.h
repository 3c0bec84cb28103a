// How long a test waits for what must come from another process: its start, a window, an exit.
#pragma once

#include <chrono>

// Emulated machines and small boards take up to a hundred times as long as a desktop, and a wait
// ends as soon as what it waits for comes, so only a failure waits this long.
constexpr std::chrono::milliseconds kPatience = std::chrono::minutes(3);

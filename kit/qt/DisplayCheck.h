// The check, before Qt starts, that there is a display to open windows on.
#pragma once

// Without a display Qt's platform plugin aborts the process with a long report. When Qt would
// find none (no platform chosen, no X or Wayland display named, or an X display that cannot be
// reached), this says so in one sentence on stderr, naming `program`, and exits with status 1.
void ExitUnlessDisplayAvailable(const char* program);

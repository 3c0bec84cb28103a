// A whole program's start-up, timed from outside: from its start to its first full frame on the
// screen of a virtual display, and the most memory it held.
#pragma once

#include <QImage>
#include <string>

class VirtualDisplay;

struct StartupRun {
    double milliseconds;  // from just before the program starts to its first full frame
    double mebibytes;     // peak resident memory over its whole life
};

// Starts `program` from a fresh folder of its own on `display`, waits for the first frame
// after which the bottom-left view.width() x view.height() pixels of its window titled
// "Kestrolan" are `view`, then closes the window as a window manager does and waits for the
// program to end. Throws when the frame does not come within 10 s or the program does not end.
StartupRun MeasureStartup(const VirtualDisplay& display, const std::string& program,
                          const QImage& view);

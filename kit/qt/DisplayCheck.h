// Starting Qt on a display, after checking that there is one to open windows on.
#pragma once

#include <QApplication>
#include <memory>

// Qt's application, on the display that the environment names, once the process has a UTF-8
// character type (StartConditions.h; the caller has made sure of free descriptors). Without a
// display it can open, Qt's platform plugin aborts the process with a long report; instead, this
// says in one sentence on stderr, naming `program`, what it found, and exits with status 1: when no
// platform is chosen through QT_QPA_PLATFORM (or X or Wayland is), that no display is named, that
// none of those named can be reached, that the X server reached has no such screen, or that Qt
// cannot load its plugin for the display reached; when another is chosen, that Qt has no such
// plugin or cannot start it. `argc` and `argv` are QApplication's and must outlive it.
std::unique_ptr<QApplication> StartQtOnDisplay(const char* program, int& argc, char** argv);

// Starting Qt on a display, after checking that there is one to open windows on.
#pragma once

#include <QApplication>
#include <memory>

// Qt's application, on the display that the environment names. Without a display it can open,
// Qt's platform plugin aborts the process with a long report; instead, when no platform is
// chosen through QT_QPA_PLATFORM (or X or Wayland is), this says in one sentence on stderr,
// naming `program`, that no display is named, that none of those named can be reached, or that
// Qt cannot load its plugin for the one reached, and exits with status 1. `argc` and `argv` are
// QApplication's and must outlive it.
std::unique_ptr<QApplication> StartQtOnDisplay(const char* program, int& argc, char** argv);

// Starting Qt on a display, after checking that there is one to open windows on.
#pragma once

#include <QApplication>
#include <memory>

// Qt's application, on the display that the environment names. It first gives the process a
// UTF-8 character type (StartConditions.h); the caller has made sure of free descriptors. `argc`
// and `argv` are QApplication's and must outlive it.
//
// Without a display it can open, Qt's platform plugin would abort the process with a long report.
// Instead this says in one sentence on stderr, naming `program`, what it found, and exits with
// status 1. When QT_QPA_PLATFORM chooses no platform, or chooses X or Wayland, the sentence says
// one of these:
// - no display is named;
// - none of the displays named can be reached;
// - the X server reached has no such screen;
// - Qt cannot load its plugin for the display reached.
// When QT_QPA_PLATFORM chooses another platform, it says that Qt has no such plugin, or cannot
// start it.
std::unique_ptr<QApplication> StartQtOnDisplay(const char* program, int& argc, char** argv);

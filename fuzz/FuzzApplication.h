// What every fuzz target starts with, and how it reports a broken expectation.
#pragma once

#include <string>

// Creates the application on Qt's offscreen platform and a program folder of its own, on a
// memory file system where there is one so that saving the progress costs no disk flush, and
// makes that folder the working directory, as the game's view does.
void StartHeadlessGame();

// Prints `what` and aborts, so that libFuzzer reports the input and keeps it.
[[noreturn]] void FuzzFailure(const std::string& what);

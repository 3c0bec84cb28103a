// What every fuzz target starts with, and how it reports a broken expectation.
#include "FuzzApplication.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Application.h"
#include "ProgramFolder.h"

void StartHeadlessGame() {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", /*overwrite=*/1);
    static BApplication application("application/x-vnd.Dunforth-Kestrolan-Fuzz");
    static ProgramFolder folder;
    std::filesystem::current_path(folder.Path());
}

void FuzzFailure(const std::string& what) {
    std::fprintf(stderr, "Broken: %s\n", what.c_str());
    std::abort();
}

// A fresh folder that counts as the program's for one test, and a fresh user's data folder,
// removed again afterwards.
#include "ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "Application.h"
#include "FileContent.h"

// By the time this body runs, variables_ has already saved HOME and XDG_DATA_HOME, so changing the
// environment here can be undone, even if a later step throws.
ProgramFolder::ProgramFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrolan-test-XXXXXX").string();
    // mkdtemp replaces the X's within the string itself, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    path_ = root_ / "program";
    dataHome_ = root_ / "data";
    std::filesystem::create_directory(path_);
    std::filesystem::create_directory(dataHome_);
    be_app->SetExecutablePath((path_ / "kestrolan").c_str());
    SavedVariables::Set("XDG_DATA_HOME", dataHome_.c_str());
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    // Steps out of the folder in case a test made it the current one. Errors are ignored
    // throughout, since a destructor must not throw.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    // A test may have taken permissions away. The root comes first because the other two can only
    // be reached through it.
    for (const std::filesystem::path& folder : {root_, path_, dataHome_}) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root_, ignored);
}

std::string ProgramFolder::Read(const std::string& name) const {
    return ReadWholeFile(File(name));
}

void ProgramFolder::Write(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of the statement, so the content can be read back
    // once Write returns.
    std::ofstream(File(name), std::ios::binary) << content;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    return FileContent(file);
}

std::string NewCopiesLeft(const std::filesystem::path& folder, const std::string& file) {
    std::string names;
    std::error_code ignored;
    // With the error code given, a folder that cannot be opened yields no entries, and the result
    // is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + file + ".new-")) names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

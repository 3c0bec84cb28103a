// A fresh folder that counts as the program's for one test, and a fresh user's data folder,
// removed again afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "SavedVariables.h"

class ProgramFolder {
public:
    // Creates both folders, makes be_app report an executable inside the program's folder and
    // points XDG_DATA_HOME at the data folder, so that no test reaches the real one.
    // The destructor gives HOME and XDG_DATA_HOME back the values they had here.
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    // The user's data folder, and the progress file that an installed copy keeps in it.
    const std::filesystem::path& DataHome() const { return dataHome_; }
    std::filesystem::path DataRecord() const { return dataHome_ / "kestrolan" / "Level.data"; }

    // The whole content of a file in the program's folder; empty when it does not exist.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& content) const;

private:
    SavedVariables variables_{"HOME", "XDG_DATA_HOME"};
    std::filesystem::path root_;
    std::filesystem::path path_;
    std::filesystem::path dataHome_;
};

// The whole content of any file, as FileContent reads it; empty when it does not exist.
std::string ReadWholeFile(const std::filesystem::path& file);

// The names in `folder` of new copies of the file `file` that a save left behind
// (".Level.data.new-" and what follows it), space-separated; empty when there are none.
std::string NewCopiesLeft(const std::filesystem::path& folder,
                          const std::string& file = "Level.data");

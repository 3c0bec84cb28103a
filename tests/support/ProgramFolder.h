// A fresh folder that counts as the program's for one test, removed again afterwards.
#pragma once

#include <filesystem>
#include <string>

class ProgramFolder {
public:
    // Creates the folder and makes be_app report an executable inside it.
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

    // The whole content of a file in the folder; empty when it does not exist.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// What the tools' tests read back from the disk: a file's whole content, and the names that a
// write left in a folder besides those expected there.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string FileContent(const std::filesystem::path& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

// The names in `folder` other than those in `expected`, each followed by a space: what a write
// left behind (a new copy, a stray file); empty when it left nothing.
inline std::string NamesBesides(const std::filesystem::path& folder,
                                const std::set<std::string>& expected) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (expected.count(name) == 0) names += name + " ";
    }
    return names;
}

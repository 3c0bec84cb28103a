// Environment variables given back the values they had, whatever a test does to them meanwhile.
#include "SavedVariables.h"

#include <cstdlib>

SavedVariables::SavedVariables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
}

SavedVariables::~SavedVariables() {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
}

void SavedVariables::Set(const char* name, const char* value) {
    if (value) {
        setenv(name, value, /*overwrite=*/1);
    } else {
        unsetenv(name);
    }
}

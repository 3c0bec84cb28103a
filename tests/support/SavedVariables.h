// Environment variables given back the values they had, whatever a test does to them meanwhile.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SavedVariables {
public:
    explicit SavedVariables(std::initializer_list<const char*> names);
    ~SavedVariables();
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

    // Sets the variable `name` to `value`, or removes it when `value` is null.
    static void Set(const char* name, const char* value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

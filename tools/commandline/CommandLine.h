// The tools' command lines, all parsed by Qt's parser: options typed and checked, one line for
// what cannot be followed, and --help.
#pragma once

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace tools {

// The whole of `text` as a number of type T, or nothing: no sign where T has none, no spaces,
// nothing after the digits, nothing beyond T's range.
template <typename T>
std::optional<T> NumberOf(const std::string& text) {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

class CommandLine {
public:
    // `tool` names the program in its messages and help; `summary` heads the help.
    CommandLine(const char* tool, const char* summary);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Declares --name, which takes no value.
    void Flag(const char* name, const char* help);
    // Declares --name VALUE, which takes a value: `value` names it in the help.
    void Option(const char* name, const char* value, const char* help);
    // Lets the tool take arguments that are not options: `name` lists them in the help, and
    // `syntax` (such as "COMMAND [ARGUMENTS...]") follows the options on its usage line. Without
    // it, such arguments are a mistake of the command line.
    void Positional(const char* name, const char* syntax, const char* help);

    // Reads the command line. --help (or -h) prints the help and ends the program with status 0;
    // an unknown option, a missing value, or arguments where the tool takes none end it as
    // UsageError does. Values and arguments keep the bytes they were given, whatever their
    // encoding.
    void Parse(int argc, char** argv);

    bool Has(const char* name) const;
    // The value given to --name; nothing when it was not given (the last one when given twice).
    std::optional<std::string> Value(const char* name) const;
    // The path given to --name; `fallback` when it was not given. An empty one ends the program
    // as BadValue does.
    std::string Path(const char* name, const std::string& fallback = "") const;
    // The arguments that are not options, in order.
    const std::vector<std::string>& Arguments() const;

    // The value of --name as a number of type T; `fallback` when it was not given. A value that
    // is no such number, or that `accepts` refuses, ends the program as BadValue does, with
    // `takes` saying what the option takes ("a whole number above 0").
    template <typename T>
    T Number(const char* name, T fallback, const char* takes, bool (*accepts)(T) = nullptr) const {
        const std::optional<std::string> text = Value(name);
        if (!text) return fallback;
        const std::optional<T> number = NumberOf<T>(*text);
        if (!number || (accepts != nullptr && !accepts(*number))) BadValue(name, *text, takes);
        return *number;
    }

    // Flushes standard output. When anything printed there could not all be written (what the
    // tool is run for, its report or its help, that never arrived), says "TOOL: cannot write
    // WHAT to standard output" and the cause, and ends the program with status 1.
    void FlushOutput(const char* what) const;

    // A command line that cannot be followed: "TOOL: reason" and the help, on standard error,
    // and status 2.
    [[noreturn]] void UsageError(const std::string& reason) const;
    // A value that its option cannot take: one line naming both and what the option takes
    // ("TOOL: bad value "x" for --seed, which takes ..."), and status 2.
    [[noreturn]] void BadValue(const char* name, const std::string& value, const char* takes) const;

private:
    struct Parser;
    std::string Help() const;

    std::string tool_;
    std::unique_ptr<Parser> parser_;
};

}  // namespace tools

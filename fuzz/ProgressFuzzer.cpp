// Fuzzes the progress file's reader and writer with any bytes as "Level.data".
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "FuzzApplication.h"
#include "VornView.h"

namespace {

using Entries = std::array<int, kLevelCount>;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The record as its form is documented: from the start, after a UTF-8 byte-order mark if there
// is one, up to 44 fields separated by white space. A field of decimal digits with an optional
// sign is a number of any length, kept as its low byte; any other field leaves its entry at 0
// and makes the record one that a save keeps aside before replacing it (`whole` false). Entries
// without a field are 0. Only the first 64 KiB of a file are ever read: in a longer one, a field
// that reaches that far, and every one after it, is unread, and the record is not whole either.
Entries DocumentedEntries(std::string_view content, bool& whole) {
    constexpr size_t kRead = 64 * 1024;
    const bool more = content.size() > kRead;
    content = content.substr(0, kRead);
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    Entries entries{};
    whole = true;
    size_t at = 0;
    for (int& entry : entries) {
        while (at < content.size() && IsSpace(content[at])) at++;
        size_t end = at;
        while (end < content.size() && !IsSpace(content[end])) end++;
        std::string_view field = content.substr(at, end - at);
        at = end;
        if (more && end == content.size()) {
            whole = false;
            break;
        }
        if (field.empty()) continue;
        const bool negative = field[0] == '-';
        if (negative || field[0] == '+') field.remove_prefix(1);
        const bool digits = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (!digits) {
            whole = false;
            continue;
        }
        int remainder = 0;
        for (const char digit : field) remainder = (remainder * 10 + (digit - '0')) % 256;
        entry = negative ? (256 - remainder) % 256 : remainder;
    }
    return entries;
}

Entries EntriesOf(const VornView& view) {
    Entries entries{};
    for (int i = 0; i < kLevelCount; i++) entries[i] = view.levelsCompleted[i];
    return entries;
}

std::string Shown(const Entries& entries) {
    std::string text;
    for (const int entry : entries) text += std::to_string(entry) + " ";
    return text;
}

std::string ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartHeadlessGame();
    return 0;
}

// The input, as the record, is read without any fault into the entries that an independent
// reading gives; what the game then saves is the record in its written form, which reads back as
// the same entries, and the input is kept whole beside it when, and only when, a field could not
// be read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::ofstream("Level.data", std::ios::binary) << content;
    VornView view(BRect(0, 20, 400, 440));
    bool whole = true;
    const Entries expected = DocumentedEntries(content, whole);
    if (EntriesOf(view) != expected) {
        FuzzFailure("read as " + Shown(EntriesOf(view)) + "instead of " + Shown(expected));
    }

    view.SaveBuffer();
    const std::string written = ReadFile("Level.data");
    if (written != Shown(expected)) FuzzFailure("saved as \"" + written + "\"");
    // A record that was read whole is never kept aside; one that was not is kept as it was.
    const bool keptAside = std::ifstream("Level.data.damaged").is_open();
    if (keptAside == whole) {
        FuzzFailure(whole ? "a record read whole is kept aside"
                          : "the record that could not be read is not kept aside");
    }
    if (keptAside && ReadFile("Level.data.damaged") != content) {
        FuzzFailure("the record that could not be read is not kept as it was");
    }
    std::remove("Level.data.damaged");
    VornView reader(BRect(0, 20, 400, 440));
    if (EntriesOf(reader) != expected) {
        FuzzFailure("the saved record reads back as " + Shown(EntriesOf(reader)));
    }
    return 0;
}

// Fuzzes the progress file's reader and writer with any bytes as "Level.data".
#include <algorithm>
#include <array>
#include <cstdint>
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
// and makes the record one that is never replaced (`whole` false). Entries without a field are
// 0. Only the first 64 KiB of a file are ever read.
Entries DocumentedEntries(std::string_view content, bool& whole) {
    content = content.substr(0, 64 * 1024);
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

std::string ReadRecord() {
    std::ifstream in("Level.data", std::ios::binary);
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
// reading gives; what the game then saves is the record in its written form, or the input
// itself when a field could not be read, and reads back as the same entries.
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
    const std::string written = ReadRecord();
    if (written != (whole ? Shown(expected) : std::string(content))) {
        FuzzFailure("saved as \"" + written + "\"");
    }
    VornView reader(BRect(0, 20, 400, 440));
    if (EntriesOf(reader) != expected) {
        FuzzFailure("the saved record reads back as " + Shown(EntriesOf(reader)));
    }
    return 0;
}

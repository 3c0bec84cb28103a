// Fuzzes the progress file's reader and writer with any bytes as "Level.data".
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

// The record as its form is documented: from the start, up to 44 decimal numbers of an int,
// each with an optional sign and after any white space, each kept as its low byte. The first
// thing that is no such number ends the reading, and every entry from there on is 0. Only the
// first 64 KiB of a file are ever read.
Entries DocumentedEntries(std::string_view content) {
    content = content.substr(0, 64 * 1024);
    Entries entries{};
    size_t at = 0;
    for (int& entry : entries) {
        while (at < content.size() && IsSpace(content[at])) at++;
        bool negative = false;
        if (at < content.size() && (content[at] == '+' || content[at] == '-')) {
            negative = content[at] == '-';
            at++;
        }
        const size_t digitsFrom = at;
        int64_t magnitude = 0;
        while (at < content.size() && content[at] >= '0' && content[at] <= '9') {
            magnitude = std::min<int64_t>(magnitude * 10 + (content[at] - '0'), int64_t{1} << 40);
            at++;
        }
        const int64_t largest = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
        if (at == digitsFrom || magnitude > largest) break;
        entry = static_cast<uint8>(negative ? -magnitude : magnitude);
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
// reading gives; what the game then saves is the record in its written form, and reads back as
// the same entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::ofstream("Level.data", std::ios::binary) << content;
    VornView view(BRect(0, 20, 400, 440));
    const Entries expected = DocumentedEntries(content);
    if (EntriesOf(view) != expected) {
        FuzzFailure("read as " + Shown(EntriesOf(view)) + "instead of " + Shown(expected));
    }

    view.SaveBuffer();
    const std::string written = ReadRecord();
    if (written != Shown(expected)) FuzzFailure("saved as \"" + written + "\"");
    VornView reader(BRect(0, 20, 400, 440));
    if (EntriesOf(reader) != expected) {
        FuzzFailure("the saved record reads back as " + Shown(EntriesOf(reader)));
    }
    return 0;
}

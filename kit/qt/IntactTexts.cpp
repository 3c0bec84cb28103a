// The record of strings intact on an image: what is there, and what drawing over it forgets.
#include "IntactTexts.h"

#include <algorithm>
#include <numeric>

bool IntactTexts::Holds(const Drawing& drawing) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.drawing == drawing; });
}

void IntactTexts::Add(const Drawing& drawing, QRect pixels) {
    Spoil(pixels);
    // A view shows a few strings at a time; more are forgotten, oldest first.
    constexpr size_t kMostKept = 16;
    if (entries_.size() == kMostKept) entries_.erase(entries_.begin());
    entries_.push_back({drawing, pixels});
    around_ =
        std::accumulate(entries_.begin(), entries_.end(), QRect(),
                        [](QRect around, const Entry& entry) { return around | entry.pixels; });
}

void IntactTexts::Spoil(QRect pixels) {
    // Most drawing happens far from any string: one test passes it.
    if (!around_.intersects(pixels)) return;
    std::erase_if(entries_, [&](const Entry& entry) { return entry.pixels.intersects(pixels); });
}

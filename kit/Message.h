// A message: a four-character code and, in this kit, nothing else.
#pragma once

#include "SupportDefs.h"

// The quit request that a looper understands: '_QRQ'.
constexpr uint32 B_QUIT_REQUESTED = 0x5F515251;

class BMessage {
public:
    explicit BMessage(uint32 what = 0) : what(what) {}

    uint32 what;
};

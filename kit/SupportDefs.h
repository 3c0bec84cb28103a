// Fixed-width integer names and status codes shared by every part of the kit.
#pragma once

#include <cstdint>

using uint8 = std::uint8_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;

using status_t = int32;
using thread_id = int32;
// A time or a span of time, in microseconds.
using bigtime_t = int64;

constexpr status_t B_OK = 0;
constexpr status_t B_ERROR = -1;
constexpr status_t B_BAD_VALUE = -2;
constexpr status_t B_NO_INIT = -3;

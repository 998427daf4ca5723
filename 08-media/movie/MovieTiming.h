#pragma once

#include <cstdint>
#include <optional>

// Frame arithmetic of a movie whose rate is a fraction (numerator / denominator frames per second, both above 0),
// in 128 bits: a damaged header can state any rate and count, and no product of them may overflow.

// The frame that ms falls into; 0 before the start, at most the largest 64-bit index.
std::int64_t MovieFrameAt(std::int64_t ms, std::int64_t numerator, std::int64_t denominator);

// The milliseconds that frames take, rounded down; nothing when that is negative or beyond what an int holds.
std::optional<int> MovieFramesToMs(std::int64_t frames, std::int64_t numerator, std::int64_t denominator);

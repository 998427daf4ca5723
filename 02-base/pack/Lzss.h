#pragma once

#include <cstdint>
#include <span>
#include <vector>

// LZSS in its common form: a 4,096-byte ring buffer filled with zeros, writing from position 4,078. Each flag byte
// governs the next eight items, least significant bit first: 1 is one literal byte; 0 is a reference of two bytes
// b1 b2 copying (b2 & 15) + 3 bytes from ring position b1 | (b2 & 0xF0) << 4.

inline constexpr int kLzssRingSize = 4096;
inline constexpr int kLzssRingStart = 4078;
inline constexpr int kLzssMinMatch = 3;
inline constexpr int kLzssMaxMatch = 18;

enum LzssResult : int {
  kLzssFull = 0,         // the output is full
  kLzssEmptyOutput = 1,  // nothing was asked for, nothing written
  kLzssInputEnded = 2,   // the input ran out before the output was full
};

// Expands input into exactly output.size() bytes, stopping the moment the output is full (even inside a copy).
int LzssDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);

// The largest output that input.size() bytes of LZSS can describe: a flag byte and eight references of 18 bytes
// per 17 input bytes.
std::uint64_t LzssMaxDecodedSize(std::uint64_t inputSize);

// Compresses so that LzssDecode gives the input back.
std::vector<std::uint8_t> LzssEncode(std::span<const std::uint8_t> input);

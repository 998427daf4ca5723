/*
 * Expands and builds LZSS data. The decoder writes each byte to both the output and a ring, so
 * references can read what was just produced. The encoder keeps no ring: it searches a linear copy
 * of the input through hash chains and converts a match to a ring position only when writing the
 * reference. Both sides must agree on the ring's start position and zero fill.
 */
#include "02-base/pack/Lzss.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr int kRingMask = kLzssRingSize - 1;

// The encoder looks back at most this far, so a reference never reaches a ring byte the decoder has already
// overwritten; the zeros the ring starts with count as bytes before the input.
constexpr std::size_t kWindow = kLzssRingSize - 1;
constexpr int kHashBits = 14;
// Caps the candidates tried per position, which bounds the time spent on repetitive input.
constexpr int kMaxChain = 128;

std::uint32_t Hash3(const std::uint8_t* p) {
  const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
  // Keeps the top 14 bits as the table index. Collisions do no harm, because the encoder compares
  // the actual bytes.
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

int LzssDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
  // The loops below store a byte before testing for a full output, so an empty one must leave
  // here.
  if (output.empty()) {
    return kLzssEmptyOutput;
  }
  std::array<std::uint8_t, kLzssRingSize> ring{};
  std::size_t r = kLzssRingStart;
  std::size_t in = 0;
  std::size_t out = 0;
  const std::size_t inSize = input.size();
  const std::size_t outSize = output.size();
  while (true) {
    if (in >= inSize) {
      return kLzssInputEnded;
    }
    const unsigned flags = input[in++];
    for (int bit = 0; bit < 8; ++bit) {
      if (flags & (1u << bit)) {
        if (in >= inSize) {
          return kLzssInputEnded;
        }
        const std::uint8_t c = input[in++];
        output[out++] = c;
        ring[r] = c;
        r = (r + 1) & kRingMask;
        if (out == outSize) {
          return kLzssFull;
        }
      } else {
        if (inSize - in < 2) {
          return kLzssInputEnded;
        }
        const unsigned b1 = input[in];
        const unsigned b2 = input[in + 1];
        in += 2;
        // The high half of b2 supplies position bits 8 to 11: bytes 0xEE 0xF0 give position 0xFEE
        // (4078) and length 3.
        const std::size_t p = b1 | ((b2 & 0xF0) << 4);
        const std::size_t length = (b2 & 0x0F) + kLzssMinMatch;
        // Copying byte by byte matters: a reference to position r - 1 rereads bytes this loop has
        // just written and repeats the last one.
        for (std::size_t i = 0; i < length; ++i) {
          const std::uint8_t c = ring[(p + i) & kRingMask];
          output[out++] = c;
          ring[r] = c;
          r = (r + 1) & kRingMask;
          if (out == outSize) {
            return kLzssFull;
          }
        }
      }
    }
  }
}

// Rounds up to whole 17-byte groups: 18 input bytes count as 2 groups, giving 288.
std::uint64_t LzssMaxDecodedSize(std::uint64_t inputSize) { return (inputSize + 16) / 17 * (8 * kLzssMaxMatch); }

std::vector<std::uint8_t> LzssEncode(std::span<const std::uint8_t> input) {
  // The input is matched inside a copy that starts with the ring's initial zeros.
  const std::size_t lead = kWindow;
  std::vector<std::uint8_t> data(lead + input.size() + 2, 0);
  std::copy(input.begin(), input.end(), data.begin() + lead);
  const std::size_t end = lead + input.size();

  std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int32_t> previous(data.size(), -1);
  auto insert = [&](std::size_t pos) {
    if (pos + kLzssMinMatch <= end) {
      const std::uint32_t h = Hash3(&data[pos]);
      previous[pos] = head[h];
      head[h] = static_cast<std::int32_t>(pos);
    }
  };
  // The zeros just before the input can be referenced from its start.
  for (std::size_t pos = 0; pos < lead; ++pos) {
    insert(pos);
  }

  std::vector<std::uint8_t> out;
  out.reserve(input.size() + input.size() / 8 + 2);
  std::size_t flagPos = 0;
  int bit = 8;
  auto beginItem = [&]() {
    if (bit == 8) {
      // Kept as an index, since growing the vector may move its storage.
      flagPos = out.size();
      out.push_back(0);
      bit = 0;
    }
  };

  std::size_t pos = lead;
  while (pos < end) {
    const std::size_t maxLength = std::min<std::size_t>(kLzssMaxMatch, end - pos);
    std::size_t bestLength = 0;
    std::size_t bestPos = 0;
    if (maxLength >= kLzssMinMatch) {
      int chain = kMaxChain;
      for (std::int32_t candidate = head[Hash3(&data[pos])]; candidate >= 0 && chain-- > 0;
           candidate = previous[candidate]) {
        const std::size_t c = static_cast<std::size_t>(candidate);
        // Chains run from newest to oldest, so the remaining candidates are farther away still.
        if (pos - c > kWindow) {
          break;
        }
        std::size_t length = 0;
        // The match may run past pos into the bytes being encoded; the decoder's byte-wise copy
        // reproduces such overlaps.
        while (length < maxLength && data[c + length] == data[pos + length]) {
          ++length;
        }
        if (length > bestLength) {
          bestLength = length;
          bestPos = c;
          if (length == maxLength) {
            break;
          }
        }
      }
    }
    beginItem();
    if (bestLength >= kLzssMinMatch) {
      // Ring position of data[i] is (i - lead + start) mod ring size.
      const std::size_t ringPos = (bestPos - lead + kLzssRingStart + kLzssRingSize) & kRingMask;
      out.push_back(static_cast<std::uint8_t>(ringPos & 0xFF));
      out.push_back(static_cast<std::uint8_t>(((ringPos >> 4) & 0xF0) | (bestLength - kLzssMinMatch)));
      // Covered positions are entered too, so later matches can start inside this one.
      for (std::size_t i = 0; i < bestLength; ++i) {
        insert(pos + i);
      }
      pos += bestLength;
    } else {
      out[flagPos] |= static_cast<std::uint8_t>(1u << bit);
      out.push_back(data[pos]);
      insert(pos);
      ++pos;
    }
    ++bit;
  }
  return out;
}

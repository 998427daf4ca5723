#pragma once

// Every Ogg page carries a checksum of its bytes, which a mutated input almost never matches: libogg drops such a
// page, and a fuzzer would never reach the header fields of the streams inside. The harnesses of the Ogg-based
// readers give each whole page of their input its right checksum first, as the PNG reader takes chunks whatever
// their checksums in a fuzzing build. A page: "OggS", version, flags, granule position, serial number, sequence
// number, the checksum (little-endian at byte 22, computed with those four bytes zero), the segment count (byte 26),
// the segment table and the body its lengths add up to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, starting from 0, nothing inverted.
inline std::uint32_t OggPageChecksum(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) {
        r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
      }
      table[i] = r;
    }
    return table;
  }();
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = (crc << 8) ^ kTable[((crc >> 24) & 0xFF) ^ byte];
  }
  return crc;
}

// Gives every whole page found in the bytes its right checksum. Bytes between pages, and a page cut off by the end,
// stay as they are.
inline void FixOggPageChecksums(std::span<std::uint8_t> bytes) {
  constexpr std::size_t kHeader = 27;
  std::size_t at = 0;
  while (at + kHeader <= bytes.size()) {
    // The capture pattern and version 0.
    if (std::memcmp(bytes.data() + at, "OggS", 5) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = bytes[at + 26];
    std::size_t length = kHeader + segments;
    for (std::size_t i = 0; i < segments && at + kHeader + i < bytes.size(); ++i) {
      length += bytes[at + kHeader + i];
    }
    if (at + length > bytes.size()) {
      ++at;
      continue;
    }
    std::memset(bytes.data() + at + 22, 0, 4);
    const std::uint32_t crc = OggPageChecksum(bytes.subspan(at, length));
    for (int i = 0; i < 4; ++i) {
      bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    at += length;
  }
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The scrambling of pack files. It keeps pack contents from being read at a glance; it needs no key and hides
// nothing from anyone who reads this file. Each step is an XOR with bytes that depend only on what the step is
// given, so the reader's step and the writer's step pair up exactly:
//
// - pack name: byte i of the stored name is XORed with 0x5A ^ (29 * i) (low byte).
// - index record: every byte i of the 32 is XORed with 0xC5 ^ (59 * i) (low byte), and bytes 16..31 are XORed
//   with bytes 0..15 (the name's digest), so the sizes of entries with different names differ in the file.
//   The writer applies the two in the reverse order.
// - entry data: the byte at position p of the entry is XORed with seed[p % 16] ^ (157 * (p / 16) + 75) (low byte),
//   where the seed is the MD5 digest of the entry name. As the XOR depends only on the position, unscrambling a
//   whole entry and unscrambling any split of it into blocks at their positions give the same bytes.
//
// Entry positions are 32-bit, as are entry sizes.

inline constexpr std::size_t kPackRecordSize = 32;
// Scratch kept per file opened as a stream: byte 0 is 0 until the entry's seed is stored in bytes 1..16.
inline constexpr std::size_t kPackStreamWorkSize = 1025;

// Reader's steps.
void UnscramblePackName(std::span<std::uint8_t> name);
void UnscrambleIndexRecord(std::span<std::uint8_t, kPackRecordSize> record);
void UnscrambleEntry(std::string_view entryName, std::span<std::uint8_t> bytes);
// The work area keeps the entry's seed between blocks; one too small to hold it is not used.
void UnscrambleStreamBlock(std::string_view entryName, std::uint32_t position, std::span<std::uint8_t> bytes,
                           std::span<std::uint8_t> work);

// Writer's steps, the inverses of the above.
void ScramblePackName(std::span<std::uint8_t> name);
void ScrambleIndexRecord(std::span<std::uint8_t, kPackRecordSize> record);
void ScrambleEntry(std::string_view entryName, std::span<std::uint8_t> bytes);

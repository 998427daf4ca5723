/*
 * Applies and removes the XOR layers on pack names, index records and entry data. Name and entry
 * steps undo themselves, so both directions share one routine; records combine two steps whose
 * order matters. Entry data takes its seed from the entry name, and blocks of a stream can keep
 * that seed in their work area.
 */
#include "02-base/pack/PackScramble.h"

#include <array>
#include <cstring>

#include "02-base/pack/Md5.h"

namespace {

constexpr std::size_t kDigestSize = 16;

void XorPackName(std::span<std::uint8_t> name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only the low byte counts: for i = 9, 29 * 9 = 0x105, so the mask is 0x5A ^ 0x05 = 0x5F.
    name[i] ^= static_cast<std::uint8_t>(0x5A ^ (29 * i));
  }
}

void XorRecordMask(std::span<std::uint8_t, kPackRecordSize> record) {
  for (std::size_t i = 0; i < kPackRecordSize; ++i) {
    record[i] ^= static_cast<std::uint8_t>(0xC5 ^ (59 * i));
  }
}

void MixRecordTail(std::span<std::uint8_t, kPackRecordSize> record) {
  for (std::size_t i = 0; i < kDigestSize; ++i) {
    record[kDigestSize + i] ^= record[i];
  }
}

// XORs bytes that start at entry position `position` with the entry's key stream.
void XorEntryStream(const std::uint8_t* seed, std::uint32_t position, std::span<std::uint8_t> bytes) {
  std::uint32_t p = position;
  for (std::uint8_t& byte : bytes) {
    // At p = 35 this uses seed[3] and 2 * 157 + 75 = 389, whose low byte is 0x85.
    byte ^= static_cast<std::uint8_t>(seed[p & 15] ^ ((p >> 4) * 157u + 75u));
    ++p;
  }
}

}  // namespace

void UnscramblePackName(std::span<std::uint8_t> name) { XorPackName(name); }

void ScramblePackName(std::span<std::uint8_t> name) { XorPackName(name); }

void UnscrambleIndexRecord(std::span<std::uint8_t, kPackRecordSize> record) {
  // The mask comes off first, because the tail was mixed with the unmasked digest.
  XorRecordMask(record);
  MixRecordTail(record);
}

void ScrambleIndexRecord(std::span<std::uint8_t, kPackRecordSize> record) {
  MixRecordTail(record);
  XorRecordMask(record);
}

void UnscrambleEntry(std::string_view entryName, std::span<std::uint8_t> bytes) {
  const CMd5Digest seed = Md5Digest(entryName);
  XorEntryStream(seed.data(), 0, bytes);
}

void ScrambleEntry(std::string_view entryName, std::span<std::uint8_t> bytes) { UnscrambleEntry(entryName, bytes); }

void UnscrambleStreamBlock(std::string_view entryName, std::uint32_t position, std::span<std::uint8_t> bytes,
                           std::span<std::uint8_t> work) {
  if (work.size() <= kDigestSize) {
    const CMd5Digest seed = Md5Digest(entryName);
    XorEntryStream(seed.data(), position, bytes);
    return;
  }
  // The area must start with byte 0 cleared and serve a single entry, since a stored seed is
  // reused without checking the name.
  if (work[0] == 0) {
    const CMd5Digest seed = Md5Digest(entryName);
    std::memcpy(&work[1], seed.data(), seed.size());
    work[0] = 1;
  }
  XorEntryStream(&work[1], position, bytes);
}

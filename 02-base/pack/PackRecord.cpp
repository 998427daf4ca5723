/*
 * Converts index records between their 32-byte form and CPackRecord, and derives entry names and
 * keys. The name feeds both the index key and the scrambling seed, so changing how it is made
 * would break lookup and unscrambling together.
 */
#include "02-base/pack/PackRecord.h"

#include <algorithm>

#include "02-base/path/PathText.h"

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes) {
  // Each byte is widened before shifting, as a plain byte would become a signed int that a shift
  // by 24 can overflow. Bytes 01 02 00 00 give 513.
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void WriteLittleEndian32(std::uint8_t* bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
  bytes[2] = static_cast<std::uint8_t>(value >> 16);
  bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

CPackRecord CPackRecord::FromBytes(std::span<const std::uint8_t, kPackRecordSize> bytes) {
  CPackRecord record;
  std::copy_n(bytes.begin(), record.digest.size(), record.digest.begin());
  record.offset = ReadLittleEndian32(&bytes[16]);
  record.storedSize = ReadLittleEndian32(&bytes[20]);
  record.size = ReadLittleEndian32(&bytes[24]);
  // Carried along so that ToBytes reproduces the same 32 bytes.
  record.reserved = ReadLittleEndian32(&bytes[28]);
  return record;
}

void CPackRecord::ToBytes(std::span<std::uint8_t, kPackRecordSize> bytes) const {
  std::copy(digest.begin(), digest.end(), bytes.begin());
  WriteLittleEndian32(&bytes[16], offset);
  WriteLittleEndian32(&bytes[20], storedSize);
  WriteLittleEndian32(&bytes[24], size);
  WriteLittleEndian32(&bytes[28], reserved);
}

std::string MakePackEntryName(std::string_view fileName) {
  std::string name(fileName);
  ToLowerSJIS(name);
  return name;
}

std::string MakePackEntryKey(std::string_view entryName) { return Md5Hex(Md5Digest(entryName)); }

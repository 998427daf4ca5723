#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "02-base/pack/Md5.h"
#include "02-base/pack/PackScramble.h"

// Pack file layout (little-endian): magic "ZuvaPack", int32 version 5, int32 name length n (at most 255), the n
// bytes of the pack's own file name (scrambled), int32 record count, then the 32-byte index records (each
// scrambled); entry data lies anywhere after, at the offsets the records give.
inline constexpr std::string_view kPackMagic = "ZuvaPack";
inline constexpr std::int32_t kPackVersion = 5;
inline constexpr std::int32_t kMaxPackNameLength = 255;

// One index record, unscrambled.
struct CPackRecord {
  CMd5Digest digest{};           // MD5 of the entry name
  std::uint32_t offset = 0;      // of the stored data from the start of the pack file
  std::uint32_t storedSize = 0;  // bytes in the pack
  std::uint32_t size = 0;        // bytes of content
  std::uint32_t reserved = 0;    // not read

  // Equal sizes mean the entry is stored plain; otherwise it is LZSS-compressed.
  bool IsPlain() const { return storedSize == size; }

  static CPackRecord FromBytes(std::span<const std::uint8_t, kPackRecordSize> bytes);
  void ToBytes(std::span<std::uint8_t, kPackRecordSize> bytes) const;
};

// The name an entry is stored under: the file name with A-Z lower-cased (double-byte characters untouched).
std::string MakePackEntryName(std::string_view fileName);
// The index key of an entry name: the MD5 of its bytes as 32 lower-case hexadecimal digits.
std::string MakePackEntryKey(std::string_view entryName);

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes);
void WriteLittleEndian32(std::uint8_t* bytes, std::uint32_t value);

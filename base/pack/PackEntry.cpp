/*
 * Turns an index record into the entry's bytes: check the range, read, unscramble with the entry
 * name, then expand if the entry is not plain. Plain entries are unscrambled directly in the
 * output buffer, compressed ones in a temporary buffer.
 */
#include "base/pack/PackEntry.h"

#include <span>

#include "base/pack/Lzss.h"
#include "base/pack/PackScramble.h"

namespace {

bool IsInside(const CPackFile& file, std::uint32_t offset, std::uint32_t size) {
  const std::uint64_t fileSize = file.GetSize();
  // Subtracting only after the offset check keeps the unsigned difference from wrapping. With a
  // 100-byte file and offset 90, size 20 fails because only 10 bytes remain.
  return offset <= fileSize && size <= fileSize - offset;
}

}  // namespace

bool IsEntryInsideFile(const CPackFile& file, const CPackRecord& record) {
  return IsInside(file, record.offset, record.storedSize);
}

int ReadPackedEntry(CPackFile& file, const CPackRecord& record, std::string_view entryName,
                    std::vector<std::uint8_t>& content) {
  content.clear();
  if (!IsEntryInsideFile(file, record)) {
    return kPackEntryDamaged;
  }
  if (record.IsPlain()) {
    content.resize(std::size_t{record.size} + 1);
    const std::span<std::uint8_t> bytes(content.data(), record.size);
    if (!file.ReadAt(record.offset, bytes)) {
      content.clear();
      return kPackEntryDamaged;
    }
    UnscrambleEntry(entryName, bytes);
    content[record.size] = 0;
    return kPackEntryLoaded;
  }

  // Bounds the claimed size by what the stored bytes could expand to, before memory is set aside
  // for it.
  if (record.size > LzssMaxDecodedSize(record.storedSize)) {
    return kPackEntryDamaged;
  }
  std::vector<std::uint8_t> stored(record.storedSize);
  if (!file.ReadAt(record.offset, stored)) {
    return kPackEntryDamaged;
  }
  UnscrambleEntry(entryName, stored);
  content.resize(std::size_t{record.size} + 1);
  const int decoded = LzssDecode(std::span(content.data(), record.size), stored);
  if (decoded == kLzssInputEnded) {
    content.clear();
    return kPackEntryDamaged;
  }
  content[record.size] = 0;
  return kPackEntryLoaded;
}

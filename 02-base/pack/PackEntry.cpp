/*
 * Loads one pack entry whole. The record's sizes are checked first, then the stored bytes are read
 * and unscrambled, and compressed ones are expanded into the content buffer.
 */
#include "02-base/pack/PackEntry.h"

#include <span>
#include <vector>

#include "02-base/pack/Lzss.h"
#include "02-base/pack/PackScramble.h"

bool IsEntryInsideFile(const CPackFile& file, const CPackRecord& record) {
  const std::uint64_t fileSize = file.GetSize();
  // Subtracting avoids the wrap that adding two 32-bit fields could cause; the first test keeps
  // the difference from going below zero.
  return record.offset <= fileSize && record.storedSize <= fileSize - record.offset;
}

int ReadPackedEntry(CPackFile& file, const CPackRecord& record, std::string_view entryName, CFileContent& content) {
  content.Reset();
  if (!IsEntryInsideFile(file, record)) {
    return kPackEntryDamaged;
  }
  if (!record.IsPlain() && record.size > LzssMaxDecodedSize(record.storedSize)) {
    return kPackEntryDamaged;
  }
  if (!content.Allocate(record.size)) {
    return kPackEntryDamaged;
  }
  const std::span<std::uint8_t> bytes(content.Data(), content.Size());
  if (record.IsPlain()) {
    if (!file.ReadAt(record.offset, bytes)) {
      content.Reset();
      return kPackEntryDamaged;
    }
    UnscrambleEntry(entryName, bytes);
    return kPackEntryLoaded;
  }

  std::vector<std::uint8_t> stored(record.storedSize);
  if (!file.ReadAt(record.offset, stored)) {
    content.Reset();
    return kPackEntryDamaged;
  }
  // Scrambling covers the stored bytes, so it must come off before expansion.
  UnscrambleEntry(entryName, stored);
  // An empty output also counts as loaded: a record of size 0 may still have stored bytes.
  if (LzssDecode(bytes, stored) == kLzssInputEnded) {
    content.Reset();
    return kPackEntryDamaged;
  }
  return kPackEntryLoaded;
}

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/pack/PackFile.h"
#include "base/pack/PackRecord.h"

// Result codes of reading one entry whole.
enum PackEntryResult : int {
  kPackEntryLoaded = 0,
  kPackEntryDamaged = 5,  // out of the file, or its compressed data ends early
};

// Reads, unscrambles and expands the entry of `record` from its pack. On success `content` holds the entry's
// size bytes followed by one 0 byte (content.size() == record.size + 1); on failure it is empty. Offsets and sizes
// are checked against the file before anything is allocated.
int ReadPackedEntry(CPackFile& file, const CPackRecord& record, std::string_view entryName,
                    std::vector<std::uint8_t>& content);

// The same check for an entry read as a stream: its bytes must lie inside the file.
bool IsEntryInsideFile(const CPackFile& file, const CPackRecord& record);

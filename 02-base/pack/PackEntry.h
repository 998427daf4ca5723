#pragma once

#include <string_view>

#include "02-base/fs/FileContent.h"
#include "02-base/pack/PackFile.h"
#include "02-base/pack/PackRecord.h"

// Result codes of reading one entry whole.
enum PackEntryResult : int {
  kPackEntryLoaded = 0,
  kPackEntryDamaged = 5,  // out of the file, compressed data that ends early, or no memory for it
};

// Reads, unscrambles and expands the entry of `record` from its pack into `content` (the entry's bytes followed by
// one 0 byte); on failure `content` is empty. Offsets and sizes are checked against the file before anything is
// allocated.
int ReadPackedEntry(CPackFile& file, const CPackRecord& record, std::string_view entryName, CFileContent& content);

// The same check for an entry read as a stream: its bytes must lie inside the file.
bool IsEntryInsideFile(const CPackFile& file, const CPackRecord& record);

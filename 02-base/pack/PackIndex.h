#pragma once

#include <map>
#include <string>
#include <string_view>

#include "02-base/pack/PackFile.h"
#include "02-base/pack/PackRecord.h"

// A pack's index: entry key (32 hexadecimal digits) to its record.
using CPackIndex = std::map<std::string, CPackRecord, std::less<>>;

// Result codes of reading a pack's index.
enum PackIndexResult : int {
  kPackIndexLoaded = 0,
  kPackIndexCannotOpen = 1,
  kPackIndexMagicUnreadable = 2,
  kPackIndexWrongMagic = 3,
  kPackIndexVersionUnreadable = 4,
  kPackIndexWrongVersion = 5,
  kPackIndexNameLengthUnreadable = 6,
  kPackIndexNameUnreadable = 7,  // also a length over 255
  kPackIndexNameDiffers = 8,
  kPackIndexCountUnreadable = 9,  // also a negative count
  kPackIndexRecordUnreadable = 10,
};

// True for the codes after which the pack is kept with the records read so far.
inline bool IsPackIndexKept(int code) {
  return code == kPackIndexLoaded || code == kPackIndexCountUnreadable || code == kPackIndexRecordUnreadable;
}

// Reads the header and index of a pack into `index`. packFileName is the pack file's own name with extension; the
// name stored in the pack must equal it, case-blind. The count is never trusted: records are read one by one
// until the count is reached or the file ends.
int ReadPackIndex(CPackFile& file, std::string_view packFileName, CPackIndex& index);

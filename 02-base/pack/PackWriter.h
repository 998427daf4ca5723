#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "02-base/pack/PackRecord.h"

enum class PackWriteResult {
  kOk,
  kBadPackName,     // empty, or longer than 255 bytes
  kBadEntryName,    // empty, or holding a path separator
  kDuplicateEntry,  // another entry has the same name, case-blind
  kCountMismatch,   // more entries than announced, or fewer at the end
  kTooLarge,        // an entry or the pack would pass the 32-bit sizes and offsets of the format
  kWriteFailed,
  kWrongOrder,  // Add before Begin, or anything after Finish
};

// Writes a pack with the scrambling the reader undoes. Entries are compressed with LZSS only when that makes them
// strictly smaller; an entry that callers read piecewise must be stored plain. The output must be seekable: the
// index is written last, into the room Begin keeps for it.
class CPackWriter {
 public:
  explicit CPackWriter(std::ostream& out) : out_(out) {}

  // packFileName is the name the pack file will have (engine code page); entryCount the entries to come.
  PackWriteResult Begin(std::string_view packFileName, std::size_t entryCount);
  // fileName is the entry's file name in the engine's code page.
  PackWriteResult Add(std::string_view fileName, std::span<const std::uint8_t> content, bool storePlain);
  PackWriteResult Finish();

 private:
  enum class State { kIdle, kWriting, kFinished };

  std::ostream& out_;
  State state_ = State::kIdle;
  std::size_t entryCount_ = 0;
  std::uint64_t indexOffset_ = 0;
  std::uint64_t dataEnd_ = 0;
  std::vector<CPackRecord> records_;
  std::set<CMd5Digest> digests_;
};

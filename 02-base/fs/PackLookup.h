#pragma once

#include <cstdint>
#include <span>

#include "02-base/fs/FileContent.h"

class CPath;

// What the file layer asks of the pack reader: is there a pack for this file's folder with an entry for its name,
// and then the entry whole or as a stream. The pack reader (02-base/pack) is in place from the start of the run; tests
// may put a stand-in in its place.
class IPackLookup {
 public:
  virtual ~IPackLookup() = default;

  // The entry expanded into content. 0 ok; 2 pack absent after loading; 3 no entry; 4 the pack file cannot be
  // opened; 5 seek, allocation, read or close failed; 100 + n when loading the pack's index failed with code n
  // (101: no pack file).
  virtual int LoadPackedFile(const CPath& path, CFileContent& content) = 0;

  // A stream positioned at the entry, read through UnscrambleStreamBlock: the pack file opened "rb", start = the
  // entry's offset in it, size = its size; for an entry stored compressed, its expanded bytes in memory (start 0).
  // 0 ok; 2, 3 and 100 + n as LoadPackedFile; 4 the stream cannot be opened; 5 seek or expansion failed.
  virtual int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) = 0;

  // Unscrambles, in place, a block read from an entry opened as a stream; position is the block's offset within
  // the entry. The work area (kStreamWorkAreaSize bytes, first byte 0 when the file was opened) is kept per open
  // file.
  virtual void UnscrambleStreamBlock(const CPath& path, std::uint32_t position, std::span<std::uint8_t> block,
                                     std::span<std::uint8_t> workArea) = 0;

  static constexpr std::size_t kStreamWorkAreaSize = 1025;
};

// Puts a reader in place (nullptr: no folder has a pack) and returns the previous one; not owned.
IPackLookup* SetPackLookup(IPackLookup* lookup);
IPackLookup& GetPackLookup();

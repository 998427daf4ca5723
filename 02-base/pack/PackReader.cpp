/*
 * Connects the file layer's lookup interface to the pack functions. Calls are forwarded unchanged,
 * except that stream unscrambling first turns the path into an entry name.
 */
#include "02-base/pack/PackReader.h"

#include "02-base/pack/PackRecord.h"
#include "02-base/pack/PackScramble.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"

// The file layer declares the work area's size separately, so the two constants must stay equal.
static_assert(IPackLookup::kStreamWorkAreaSize == kPackStreamWorkSize);

// The leading :: is needed: without it the name would find this member and call itself.
int CPackReader::LoadPackedFile(const CPath& path, CFileContent& content) { return ::LoadPackedFile(path, content); }

int CPackReader::OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) {
  return ::OpenPackedFile(path, stream, start, size);
}

void CPackReader::UnscrambleStreamBlock(const CPath& path, std::uint32_t position, std::span<std::uint8_t> block,
                                        std::span<std::uint8_t> workArea) {
  ::UnscrambleStreamBlock(MakePackEntryName(path.GetFileName()), position, block, workArea);
}

CPackReader& GetPackReader() {
  static CPackReader reader;
  return reader;
}

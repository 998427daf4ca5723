#pragma once

#include "02-base/fs/PackLookup.h"

// The file layer's way into the packs: CFile reads entries through the program's pack table.
class CPackReader : public IPackLookup {
 public:
  int LoadPackedFile(const CPath& path, CFileContent& content) override;
  int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) override;
  void UnscrambleStreamBlock(const CPath& path, std::uint32_t position, std::span<std::uint8_t> block,
                             std::span<std::uint8_t> workArea) override;
};

// The one reader, in place from the start of the run.
CPackReader& GetPackReader();

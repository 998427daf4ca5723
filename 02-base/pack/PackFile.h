#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "02-base/fs/FileContent.h"

// A pack file open for reading at any offset. The index and entry readers see files only through this, so packs
// can be read from disk and from memory alike.
class CPackFile {
 public:
  virtual ~CPackFile() = default;
  virtual std::uint64_t GetSize() const = 0;
  // Reads exactly out.size() bytes at offset; false when they are not all there.
  virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A pack held in memory.
class CMemoryPackFile : public CPackFile {
 public:
  explicit CMemoryPackFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t GetSize() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::vector<std::uint8_t> bytes_;
};

// A pack read through a C stream, which it owns; its size is measured once.
class CStdioPackFile : public CPackFile {
 public:
  explicit CStdioPackFile(CFileStream stream);

  bool IsOpen() const { return stream_ != nullptr; }
  std::uint64_t GetSize() const override { return size_; }
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
  // Moves the stream to offset and hands it over; null when that fails.
  CFileStream TakeStreamAt(std::uint64_t offset);

 private:
  CFileStream stream_;
  std::uint64_t size_ = 0;
};

#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

// A pack file open for reading at any offset. The pack reader sees files only through this, so packs can come
// from disk or from memory alike.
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

// A pack read through a C stream, which it owns and closes.
class CStdioPackFile : public CPackFile {
 public:
  // Takes the stream; its size is measured once.
  explicit CStdioPackFile(std::FILE* stream);
  ~CStdioPackFile() override;
  CStdioPackFile(const CStdioPackFile&) = delete;
  CStdioPackFile& operator=(const CStdioPackFile&) = delete;

  bool IsOpen() const { return stream_ != nullptr; }
  std::uint64_t GetSize() const override { return size_; }
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::FILE* stream_;
  std::uint64_t size_ = 0;
};

#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

// The largest content a file can have here: sizes are counted in 32 bits, with room for the final 0.
inline constexpr std::uint32_t kLargestFileContent = 0xFFFFFFFEu;

// The whole content of a file in memory, followed by one 0 byte so that text readers may stop at it.
class CFileContent {
 public:
  // Room for size bytes plus the final 0; false (and empty) when the memory cannot be had.
  bool Allocate(std::uint32_t size);
  void Reset();
  // Hands over the bytes (size, then the final 0) and leaves the content empty.
  std::unique_ptr<std::uint8_t[]> Release();

  std::uint8_t* Data() { return bytes_.get(); }
  const std::uint8_t* Data() const { return bytes_.get(); }
  std::uint32_t Size() const { return size_; }
  bool IsEmpty() const { return bytes_ == nullptr; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::uint32_t size_ = 0;
};

// A C stream that closes itself.
struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using CFileStream = std::unique_ptr<std::FILE, StreamCloser>;

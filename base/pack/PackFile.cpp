/*
 * Serves bounds-checked reads from a memory buffer or a C stream. Both readers refuse a range that
 * is not wholly inside the size they know.
 */
#include "base/pack/PackFile.h"

#include <algorithm>
#include <limits>

bool CMemoryPackFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
    return false;
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

CStdioPackFile::CStdioPackFile(std::FILE* stream) : stream_(stream) {
  if (stream_ == nullptr) {
    return;
  }
  // If seeking or measuring fails, size_ stays 0 and any non-empty read is refused.
  if (std::fseek(stream_, 0, SEEK_END) == 0) {
    const long end = std::ftell(stream_);
    if (end > 0) {
      size_ = static_cast<std::uint64_t>(end);
    }
  }
}

CStdioPackFile::~CStdioPackFile() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
  }
}

bool CStdioPackFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  // fseek takes a long, so an offset beyond its range must be refused before the cast below.
  if (stream_ == nullptr || offset > size_ || out.size() > size_ - offset ||
      offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) {
    return false;
  }
  if (std::fseek(stream_, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  // On a short read the buffer may already be partly overwritten, though the result is false.
  return std::fread(out.data(), 1, out.size(), stream_) == out.size();
}

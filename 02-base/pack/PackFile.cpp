/*
 * Serves bounds-checked reads at absolute offsets from memory or from a C stream. The stream
 * version seeks before each read, so calls do not depend on one another's position until the
 * stream is handed over.
 */
#include "02-base/pack/PackFile.h"

#include <algorithm>
#include <limits>

namespace {

// Offsets are cast to long for fseek, and long can be narrower than 64 bits.
constexpr std::uint64_t kLargestSeek = static_cast<std::uint64_t>(std::numeric_limits<long>::max());

}  // namespace

bool CMemoryPackFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
    return false;
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

CStdioPackFile::CStdioPackFile(CFileStream stream) : stream_(std::move(stream)) {
  if (stream_ != nullptr && std::fseek(stream_.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(stream_.get());
    // A failed ftell gives -1, which leaves the size at 0.
    if (end > 0) {
      size_ = static_cast<std::uint64_t>(end);
    }
  }
}

bool CStdioPackFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (stream_ == nullptr || offset > size_ || out.size() > size_ - offset || offset > kLargestSeek) {
    return false;
  }
  if (std::fseek(stream_.get(), static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  return std::fread(out.data(), 1, out.size(), stream_.get()) == out.size();
}

CFileStream CStdioPackFile::TakeStreamAt(std::uint64_t offset) {
  if (stream_ == nullptr || offset > kLargestSeek ||
      std::fseek(stream_.get(), static_cast<long>(offset), SEEK_SET) != 0) {
    return nullptr;
  }
  // From here on this object reports size 0 and its reads fail; a failed seek above leaves it the
  // stream.
  size_ = 0;
  return std::move(stream_);
}

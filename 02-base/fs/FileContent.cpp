/*
 * Manages one heap block and its size, which change together.
 */
#include "02-base/fs/FileContent.h"

#include <new>
#include <utility>

bool CFileContent::Allocate(std::uint32_t size) {
  Reset();
  // Widened before adding 1, so the sum is not limited to 32 bits.
  bytes_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1]);
  if (bytes_ == nullptr) {
    return false;
  }
  bytes_[size] = 0;
  size_ = size;
  return true;
}

void CFileContent::Reset() {
  bytes_.reset();
  size_ = 0;
}

std::unique_ptr<std::uint8_t[]> CFileContent::Release() {
  size_ = 0;
  return std::move(bytes_);
}

/*
 * Moves values between memory and a byte vector, with the mode fixed at construction deciding the
 * direction. Writing appends at the vector's end, while reading advances a separate position, so
 * records must be read in the order they were written. Reads that run out of bytes end in the same
 * exception.
 */
#include "02-base/serial/CBinaryStream.h"

#include <cstring>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"

namespace {

constexpr int kBinaryStreamFileId = 10151;

}  // namespace

CBinaryStream::CBinaryStream(bool writing, std::vector<std::uint8_t>* external)
    : data_(external != nullptr ? external : &ownData_), writing_(writing) {}

void CBinaryStream::Reset() {
  // Swapping with an empty vector frees the memory, which clear() need not do. An external vector
  // keeps its bytes and can be read again from the start.
  std::vector<std::uint8_t>().swap(ownData_);
  readPosition_ = 0;
}

void CBinaryStream::TransferBytes(void* address, std::size_t count) {
  if (writing_) {
    const auto* bytes = static_cast<const std::uint8_t*>(address);
    data_->insert(data_->end(), bytes, bytes + count);
    return;
  }
  // Subtracting avoids an overflowing sum, and the first test keeps the subtraction from wrapping.
  // With 10 bytes, position 8 and count 4, 2 < 4 raises the error.
  if (readPosition_ > data_->size() || data_->size() - readPosition_ < count) {
    RaiseReadError();
  }
  if (count > 0) {
    std::memcpy(address, data_->data() + readPosition_, count);
  }
  readPosition_ += count;
}

void CBinaryStream::WriteBytes(const void* address, std::size_t count) {
  if (!writing_) {
    RaiseFatalError(InternalErrorMessage(), kBinaryStreamFileId, 83, 0, kInternalErrorTitle);
  }
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  data_->insert(data_->end(), bytes, bytes + count);
}

// The text must hold no 0 byte itself, because reading stops at the first one.
void CBinaryStream::TransferString(std::string& text) {
  if (writing_) {
    data_->insert(data_->end(), text.begin(), text.end());
    data_->push_back(0);
    return;
  }
  text.clear();
  for (;;) {
    if (readPosition_ >= data_->size()) {
      RaiseReadError();
    }
    const std::uint8_t byte = (*data_)[readPosition_++];
    if (byte == 0) {
      return;
    }
    text += static_cast<char>(byte);
  }
}

void CBinaryStream::RaiseReadError() const {
  static const std::string prefix = platform::Utf8ToCp932("ファイルの読み込みに失敗しました\n");
  throw CException_IO(prefix + (file_ != nullptr ? file_->GetFullPath() : std::string("Unknown")));
}

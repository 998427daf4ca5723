/*
 * Writes a pack front to back: the header and a zeroed index, then the data of each entry, and at
 * the end the real index over the zeroes. Begin fixes the entry count and with it the place where
 * data starts, Add appends one entry and remembers its record, and Finish goes back to fill in the
 * records. state_ holds callers to that order, and a writer makes one pack.
 */
#include "02-base/pack/PackWriter.h"

#include <array>
#include <limits>

#include "02-base/pack/Lzss.h"
#include "02-base/pack/PackScramble.h"
#include "02-base/path/PathText.h"

namespace {

constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

// The name is compared with its own last component, so a '\' that is the second byte of a
// double-byte character is not taken for a separator.
bool HasSeparator(std::string_view name) {
  const std::string text(name);
  return GetFileName(text) != text;
}

bool Write(std::ostream& out, std::span<const std::uint8_t> bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteInt32(std::ostream& out, std::uint32_t value) {
  std::array<std::uint8_t, 4> bytes;
  WriteLittleEndian32(bytes.data(), value);
  return Write(out, bytes);
}

}  // namespace

PackWriteResult CPackWriter::Begin(std::string_view packFileName, std::size_t entryCount) {
  if (state_ != State::kIdle) {
    return PackWriteResult::kWrongOrder;
  }
  if (packFileName.empty() || packFileName.size() > static_cast<std::size_t>(kMaxPackNameLength)) {
    return PackWriteResult::kBadPackName;
  }
  // Magic, version (4), name length (4), the name and entry count (4): a 10-byte name puts the
  // index 22 bytes after the magic.
  indexOffset_ = kPackMagic.size() + 8 + packFileName.size() + 4;
  // The count is bounded first, which keeps the product after it within 64 bits.
  if (entryCount > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      indexOffset_ + std::uint64_t{entryCount} * kPackRecordSize > kMaxOffset) {
    return PackWriteResult::kTooLarge;
  }
  entryCount_ = entryCount;
  dataEnd_ = indexOffset_ + std::uint64_t{entryCount} * kPackRecordSize;
  state_ = State::kWriting;

  std::vector<std::uint8_t> name(packFileName.begin(), packFileName.end());
  ScramblePackName(name);
  const std::vector<std::uint8_t> emptyIndex(entryCount * kPackRecordSize, 0);
  const bool written =
      Write(out_, std::span(reinterpret_cast<const std::uint8_t*>(kPackMagic.data()), kPackMagic.size())) &&
      WriteInt32(out_, kPackVersion) && WriteInt32(out_, static_cast<std::uint32_t>(name.size())) &&
      Write(out_, name) && WriteInt32(out_, static_cast<std::uint32_t>(entryCount)) && Write(out_, emptyIndex);
  return written ? PackWriteResult::kOk : PackWriteResult::kWriteFailed;
}

PackWriteResult CPackWriter::Add(std::string_view fileName, std::span<const std::uint8_t> content, bool storePlain) {
  if (state_ != State::kWriting) {
    return PackWriteResult::kWrongOrder;
  }
  if (fileName.empty() || HasSeparator(fileName)) {
    return PackWriteResult::kBadEntryName;
  }
  const std::string entryName = MakePackEntryName(fileName);
  CPackRecord record;
  // The digest is of the lower-cased name, so "A.PNG" and "a.png" collide.
  record.digest = Md5Digest(entryName);
  if (digests_.count(record.digest) != 0) {
    return PackWriteResult::kDuplicateEntry;
  }
  if (records_.size() == entryCount_) {
    return PackWriteResult::kCountMismatch;
  }
  if (content.size() > kMaxOffset) {
    return PackWriteResult::kTooLarge;
  }

  std::vector<std::uint8_t> stored;
  if (!storePlain) {
    stored = LzssEncode(content);
  }
  // A tie goes to plain storage: 100 bytes that encode to 100 are stored as they are. Equal stored
  // and plain sizes therefore always mean plain data in a pack written here.
  if (storePlain || stored.size() >= content.size()) {
    stored.assign(content.begin(), content.end());
  }
  // Up to this point nothing has been written or recorded, so a refused entry leaves the pack as
  // it was and other entries can follow.
  if (dataEnd_ + stored.size() > kMaxOffset) {
    return PackWriteResult::kTooLarge;
  }
  ScrambleEntry(entryName, stored);

  record.offset = static_cast<std::uint32_t>(dataEnd_);
  record.storedSize = static_cast<std::uint32_t>(stored.size());
  record.size = static_cast<std::uint32_t>(content.size());
  if (!Write(out_, stored)) {
    return PackWriteResult::kWriteFailed;
  }
  dataEnd_ += stored.size();
  records_.push_back(record);
  digests_.insert(record.digest);
  return PackWriteResult::kOk;
}

PackWriteResult CPackWriter::Finish() {
  if (state_ != State::kWriting) {
    return PackWriteResult::kWrongOrder;
  }
  // A mismatch leaves the state at kWriting, so missing entries can still be added before another
  // Finish.
  if (records_.size() != entryCount_) {
    return PackWriteResult::kCountMismatch;
  }
  state_ = State::kFinished;
  std::vector<std::uint8_t> index(records_.size() * kPackRecordSize);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // Records lie in the order of the Add calls, and each is scrambled on its own in its slot.
    const std::span<std::uint8_t, kPackRecordSize> bytes(&index[i * kPackRecordSize], kPackRecordSize);
    records_[i].ToBytes(bytes);
    ScrambleIndexRecord(bytes);
  }
  out_.seekp(static_cast<std::streamoff>(indexOffset_));
  if (!out_ || !Write(out_, index)) {
    return PackWriteResult::kWriteFailed;
  }
  out_.seekp(0, std::ios::end);
  // Pushes buffered bytes out now, so that a late write error still shows in the result.
  out_.flush();
  return out_ ? PackWriteResult::kOk : PackWriteResult::kWriteFailed;
}

/*
 * Reads a pack's header and index strictly in file order, with one result code for each way a step
 * can fail. Magic, version and stored name must pass before the caller's index is touched. Records
 * are then unscrambled, decoded and filed under the hexadecimal form of their digest, the same
 * form MakePackEntryKey produces for a lookup.
 */
#include "02-base/pack/PackIndex.h"

#include <array>
#include <cstring>

#include "02-base/pack/PackScramble.h"
#include "02-base/path/PathText.h"

namespace {

// Reads the file front to back.
class CSequentialReader {
 public:
  explicit CSequentialReader(CPackFile& file) : file_(file) {}

  bool Read(std::span<std::uint8_t> out) {
    // The position advances only after a complete read.
    if (!file_.ReadAt(position_, out)) {
      return false;
    }
    position_ += out.size();
    return true;
  }

  bool ReadInt32(std::int32_t& value) {
    std::array<std::uint8_t, 4> bytes;
    if (!Read(bytes)) {
      return false;
    }
    value = static_cast<std::int32_t>(ReadLittleEndian32(bytes.data()));
    return true;
  }

 private:
  CPackFile& file_;
  std::uint64_t position_ = 0;
};

}  // namespace

int ReadPackIndex(CPackFile& file, std::string_view packFileName, CPackIndex& index) {
  CSequentialReader reader(file);

  std::array<std::uint8_t, kPackMagic.size()> magic;
  if (!reader.Read(magic)) {
    return kPackIndexMagicUnreadable;
  }
  if (std::memcmp(magic.data(), kPackMagic.data(), magic.size()) != 0) {
    return kPackIndexWrongMagic;
  }
  std::int32_t version = 0;
  if (!reader.ReadInt32(version)) {
    return kPackIndexVersionUnreadable;
  }
  if (version != kPackVersion) {
    return kPackIndexWrongVersion;
  }
  std::int32_t nameLength = 0;
  if (!reader.ReadInt32(nameLength)) {
    return kPackIndexNameLengthUnreadable;
  }
  // This check keeps the span below within the 255-byte buffer and rejects negative lengths before
  // the cast to size_t.
  if (nameLength < 0 || nameLength > kMaxPackNameLength) {
    return kPackIndexNameUnreadable;
  }
  std::array<std::uint8_t, kMaxPackNameLength> nameBytes{};
  const std::span<std::uint8_t> storedName(nameBytes.data(), static_cast<std::size_t>(nameLength));
  if (!reader.Read(storedName)) {
    return kPackIndexNameUnreadable;
  }
  // The name must be readable before lower-casing, which works on characters.
  UnscramblePackName(storedName);
  std::string storedText(reinterpret_cast<const char*>(storedName.data()), storedName.size());
  std::string ownName(packFileName);
  ToLowerSJIS(storedText);
  ToLowerSJIS(ownName);
  if (storedText != ownName) {
    return kPackIndexNameDiffers;
  }

  // Earlier failures leave the caller's index as it was; later ones leave the records read so far.
  index.clear();
  std::int32_t count = 0;
  if (!reader.ReadInt32(count) || count < 0) {
    return kPackIndexCountUnreadable;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::array<std::uint8_t, kPackRecordSize> bytes;
    if (!reader.Read(bytes)) {
      // With a count of 3 but only two whole records present, the index holds up to two entries
      // and this code is returned.
      return kPackIndexRecordUnreadable;
    }
    UnscrambleIndexRecord(bytes);
    const CPackRecord record = CPackRecord::FromBytes(bytes);
    // When two records share a digest, the later one wins.
    index.insert_or_assign(Md5Hex(record.digest), record);
  }
  return kPackIndexLoaded;
}

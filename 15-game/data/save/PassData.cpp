/*
 * Remembers which pages were read, in nested maps from script path to version to block name to a
 * set of page numbers, and stores that index as a scrambled payload. Serialize handles the frame
 * of magic, version, length and check value and leaves the index to TransferPayload. Read and
 * Write add the file access around it, and Read turns stream errors into a result code.
 */
#include "15-game/data/save/PassData.h"

#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/fs/CFile.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/startup/CGlobalSlot.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

constexpr const char* kPassDataMagic = "PassData";

}  // namespace

// Looks up level by level with find, so asking about an unread page adds no empty entries that
// would be saved later.
bool PassData::IsRead(const CPageKey& key) const {
  const auto script = index_.find(key.script.GetLowerRelativePath());
  if (script == index_.end()) {
    return false;
  }
  const auto version = script->second.find(key.version);
  if (version == script->second.end()) {
    return false;
  }
  const auto block = version->second.find(key.block);
  return block != version->second.end() && block->second.contains(key.number);
}

// Missing levels are created on the way down; marking a page twice changes nothing, as the last
// level is a set.
void PassData::MarkRead(const CPageKey& key) {
  index_[key.script.GetLowerRelativePath()][key.version][key.block].insert(key.number);
}

void PassData::TransferPayload(CBinaryStream& stream) {
  // Each level's smallest item: a name's 0 byte or a number, and the next level's count.
  const std::int32_t scripts = TransferCount(stream, index_.size(), 5);
  if (stream.IsWriting()) {
    for (auto& [script, versions] : index_) {
      std::string path = script;
      stream.TransferString(path);
      TransferCount(stream, versions.size(), 8);
      for (auto& [version, blocks] : versions) {
        std::int32_t number = version;
        stream.Transfer(number);
        TransferCount(stream, blocks.size(), 5);
        for (auto& [block, pages] : blocks) {
          std::string name = block;
          stream.TransferString(name);
          SerializeNumberSet(stream, pages);
        }
      }
    }
    return;
  }
  for (std::int32_t i = 0; i < scripts; ++i) {
    std::string path;
    stream.TransferString(path);
    Versions& versions = index_[path];
    const std::int32_t versionCount = TransferCount(stream, 0, 8);
    for (std::int32_t j = 0; j < versionCount; ++j) {
      std::int32_t version = 0;
      stream.Transfer(version);
      Blocks& blocks = versions[version];
      const std::int32_t blockCount = TransferCount(stream, 0, 5);
      for (std::int32_t k = 0; k < blockCount; ++k) {
        std::string name;
        stream.TransferString(name);
        Pages read;
        SerializeNumberSet(stream, read);
        // The pages are read into a set of their own and merged, so a block name that occurs twice
        // keeps the pages of both.
        blocks[name].merge(read);
      }
    }
  }
}

int PassData::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    WriteMagic(stream, kPassDataMagic);
    std::int32_t version = kVersion;
    stream.Transfer(version);
    // The payload is built in its own stream because its length and check value go ahead of it in
    // the file.
    CBinaryStream payload(true);
    TransferPayload(payload);
    std::vector<std::uint8_t>& bytes = payload.GetData();
    auto length = static_cast<std::int32_t>(bytes.size());
    std::uint32_t check = ScrambleBytes(bytes, kPassDataKey.seed, kPassDataKey);
    stream.Transfer(length);
    stream.Transfer(check);
    stream.WriteBytes(bytes.data(), bytes.size());
    return kOk;
  }
  // Cleared before the first check, so data refused by a check here leaves an empty index and not
  // the previous one.
  Clear();
  if (!ReadMagic(stream, kPassDataMagic)) {
    return kBadMagic;
  }
  std::int32_t version = 0;
  stream.Transfer(version);
  if (version != kVersion) {
    return kBadVersion;
  }
  std::int32_t length = 0;
  std::uint32_t check = 0;
  stream.Transfer(length);
  stream.Transfer(check);
  // The negative test comes first, since the cast would turn -1 into a huge size. The rest is
  // checked before the buffer is allocated: 100 bytes with 20 consumed leave 80, so a length of 81
  // is refused. Bytes beyond the payload stay unread.
  if (length < 0 || static_cast<std::size_t>(length) > stream.GetData().size() - stream.GetReadPosition()) {
    return kPayloadTooLong;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  stream.TransferBytes(bytes.data(), bytes.size());
  // The value that scrambling returned must come out again here; the payload is parsed only when
  // the two agree.
  if (UnscrambleBytes(bytes, kPassDataKey.seed, kPassDataKey) != check) {
    return kDamaged;
  }
  CBinaryStream payload(false, &bytes);
  payload.SetFile(stream.GetFile());
  TransferPayload(payload);
  return kOk;
}

int PassData::Read(const CPath& path) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be loaded returns before Serialize runs, so the index in memory stays as it
  // was.
  if (LoadFile(path, bytes, true, kLargestProgressFile) != 0) {
    return kLoadFailed;
  }
  CBinaryStream stream(false, &bytes);
  stream.SetFile(&path);
  try {
    return Serialize(stream);
  } catch (const CException_IO&) {
    return kReadError;
  }
}

int PassData::Write(const CPath& path) {
  CBinaryStream stream(true);
  if (const int result = Serialize(stream); result != kOk) {
    return result;
  }
  return SaveFile(path, stream.GetData().data(), stream.GetData().size());
}

namespace {

constinit CGlobalSlot<PassData> gPassData;

}  // namespace

constinit const CGlobalInit kPassDataGlobal = GlobalSlotInit<gPassData>("pass data block");

PassData& GetPassData() { return gPassData.Get(); }

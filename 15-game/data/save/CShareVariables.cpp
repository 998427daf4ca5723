/*
 * Loads, checks and stores the share variables as one scrambled block behind a readable magic and
 * version. Read works from the outside in, through size, magic, version, seed and marker to the
 * values and their layout, and renews the saved copy only when all of them pass. That copy is what
 * SaveIfChanged compares with, so each path that brings values and file in line has to renew it.
 */
#include "15-game/data/save/CShareVariables.h"

#include <cstring>
#include <span>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "07-app/userdata/UserDataFolder.h"
#include "15-game/data/CShareDeclarations.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/SaveClock.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

constexpr const char* kShareVariablesMagic = "SharData";
constexpr std::size_t kMagicBytes = 8;
// Magic and version.
constexpr std::size_t kBlockStart = 12;

}  // namespace

CShareVariables::CShareVariables(const CShareDeclarations* declarations)
    : declarations_(declarations), saveTime_(GetLocalEpoch()) {
  Reset();
}

void CShareVariables::Reset() {
  saveTime_ = GetLocalNow();
  current_.Clear();
  if (declarations_ != nullptr) {
    current_ = declarations_->GetShare();
  }
  saved_ = current_;
}

int CShareVariables::Write(const CPath& path) {
  saveTime_ = GetLocalNow();
  CBinaryStream file(true);
  WriteMagic(file, kShareVariablesMagic);
  std::int32_t version = kVersion;
  file.Transfer(version);
  std::uint32_t marker = kShareVariablesMarker;
  file.Transfer(marker);
  saveTime_.Serialize(file);
  current_.Serialize(file);
  std::vector<std::uint8_t>& bytes = file.GetData();
  // Scrambling starts at byte 12, so a reader can check magic and version first. The seed is
  // appended afterwards and unscrambled, because the reader needs it to begin; bytes refers to the
  // stream's own buffer and so includes it when saved.
  std::uint32_t seed = ScrambleSection(std::span(bytes).subspan(kBlockStart), kShareVariablesKey);
  file.Transfer(seed);
  saved_ = current_;
  return SaveFile(path, bytes.data(), bytes.size());
}

CScriptTypedValue* CShareVariables::Find(const CQualifiedName& name) {
  return name.IsPlain() ? current_.FindMember(name.name) : nullptr;
}

int CShareVariables::SaveIfChanged(CPath& path) {
  path = CPath(GetGameDataFolder() + "Share.dat");
  return HasChanged() ? Write(path) : 0;
}

int CShareVariables::Read(const CPath& path) {
  std::vector<std::uint8_t> bytes;
  if (LoadFile(path, bytes, true, kLargestProgressFile) != 0) {
    return kLoadFailed;
  }
  // A file too short for a field is refused by that field's code, so that the caller can offer a reset.
  if (bytes.size() < kMagicBytes || std::memcmp(bytes.data(), kShareVariablesMagic, kMagicBytes) != 0) {
    return kBadMagic;
  }
  std::int32_t version = 0;
  if (bytes.size() < kBlockStart) {
    return kBadVersion;
  }
  std::memcpy(&version, bytes.data() + kMagicBytes, sizeof version);
  if (version != kVersion) {
    return kBadVersion;
  }
  std::uint32_t seed = 0;
  std::uint32_t marker = 0;
  // Marker and seed take 4 bytes each, so the least size is 20; a file of 19 bytes is damaged.
  if (bytes.size() < kBlockStart + sizeof marker + sizeof seed) {
    return kDamaged;
  }
  // The seed has to be cut off before unscrambling, which must cover exactly the bytes that were
  // scrambled.
  std::memcpy(&seed, bytes.data() + bytes.size() - sizeof seed, sizeof seed);
  bytes.resize(bytes.size() - sizeof seed);
  if (!UnscrambleSection(std::span(bytes).subspan(kBlockStart), seed, kShareVariablesKey)) {
    return kDamaged;
  }
  CBinaryStream block(false, &bytes);
  block.SetFile(&path);
  try {
    // Moves the read position past magic and version, which were checked above.
    std::uint8_t skipped[kBlockStart];
    block.TransferBytes(skipped, sizeof skipped);
    block.Transfer(marker);
    if (marker != kShareVariablesMarker) {
      return kDamaged;
    }
    // From here on a failure can leave values from the file in the live set while the saved copy
    // is still the old one; Reset brings the two back in line.
    saveTime_.Serialize(block);
    current_.Serialize(block);
  } catch (const CException_IO&) {
    return kMismatch;
  }
  if (declarations_ != nullptr && !current_.HasSameLayout(declarations_->GetShare())) {
    return kMismatch;
  }
  saved_ = current_;
  return kOk;
}

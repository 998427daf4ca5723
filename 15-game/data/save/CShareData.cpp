/*
 * Moves the progress that outlives single plays between memory and one sectioned file, and answers
 * queries on it. One field routine serves both directions, so the order of its calls is the file
 * layout: Write wraps it in a section by hand, and Read passes it to the section reader as a
 * callback after a reset. Play time is a stored total plus the milliseconds since a start mark,
 * which Reset and Write set to the current clock. Image, sound and gallery marks need the database
 * link; select records do not.
 */
#include "15-game/data/save/CShareData.h"

#include <vector>

#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/Clock.h"
#include "15-game/data/save/SaveClock.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

constexpr const char* kShareDataMagic = "KZD01SHR";
// The version written before the screens' values and before the per-character block; readers ignore it.
constexpr std::int32_t kBlockVersion = 100;

// When reading, the number lands in the local and is dropped, so a block with another version is
// read the same way.
void TransferBlockVersion(CBinaryStream& stream) {
  std::int32_t version = kBlockVersion;
  stream.Transfer(version);
}

}  // namespace

void CSelectRecord::Serialize(CBinaryStream& stream) {
  SerializeNumberSet(stream, chosen);
  SerializeNumberSet(stream, decided);
}

CShareData::CShareData() : latestSaveTime_(GetLocalEpoch()) {}

void CShareData::Reset(const CGameDatabase* database) {
  database_ = database;
  variables_.Clear();
  // Without a database the variables stay empty and Read makes no layout check.
  if (database_ != nullptr) {
    variables_ = database_->GetShareDecls();
  }
  titleReached_ = false;
  totalPlayTime_ = 0;
  startUpCount_ = 0;
  saveCount_ = 0;
  loadCount_ = 0;
  latestSaveTime_ = GetLocalEpoch();
  reservedMap_.clear();
  reservedSetA_.clear();
  reservedSetB_.clear();
  usedImages_.clear();
  usedSounds_.clear();
  seenGraphics_.clear();
  seenScenes_.clear();
  selects_.clear();
  startTick_ = GetTimeMs();
}

// Reading fills the two maps by key without clearing them, so Read has to call Reset first. A
// field added, removed or moved here changes the layout for reading and writing alike.
void CShareData::TransferFields(CBinaryStream& stream) {
  variables_.Serialize(stream);
  // The flag travels as one byte. Writing assigns the same value back; reading takes any nonzero
  // byte as true.
  std::uint8_t title = titleReached_ ? 1 : 0;
  stream.Transfer(title);
  titleReached_ = title != 0;
  stream.Transfer(totalPlayTime_);
  stream.Transfer(startUpCount_);
  stream.Transfer(saveCount_);
  stream.Transfer(loadCount_);
  latestSaveTime_.Serialize(stream);

  // A key and its set's count.
  const std::int32_t mapCount = TransferCount(stream, reservedMap_.size(), 8);
  if (stream.IsWriting()) {
    for (auto& [key, set] : reservedMap_) {
      // Map keys are const and Transfer takes a variable it can also read into, hence the copy.
      std::int32_t number = key;
      stream.Transfer(number);
      SerializeNumberSet(stream, set);
    }
  } else {
    for (std::int32_t i = 0; i < mapCount; ++i) {
      std::int32_t key = 0;
      stream.Transfer(key);
      SerializeNumberSet(stream, reservedMap_[key]);
    }
  }
  SerializeNumberSet(stream, reservedSetA_);
  SerializeNumberSet(stream, reservedSetB_);
  SerializeStringSet(stream, usedImages_);
  SerializeStringSet(stream, usedSounds_);
  SerializeStringSet(stream, seenGraphics_);
  SerializeStringSet(stream, seenScenes_);

  // A path's 0 byte and its map's count; a select number and the two set counts.
  const std::int32_t scriptCount = TransferCount(stream, selects_.size(), 5);
  if (stream.IsWriting()) {
    for (auto& [script, records] : selects_) {
      std::string path = script;
      stream.TransferString(path);
      TransferCount(stream, records.size(), 12);
      for (auto& [select, record] : records) {
        std::int32_t number = select;
        stream.Transfer(number);
        record.Serialize(stream);
      }
    }
  } else {
    for (std::int32_t i = 0; i < scriptCount; ++i) {
      std::string path;
      stream.TransferString(path);
      std::map<std::int32_t, CSelectRecord>& records = selects_[path];
      // The size given here is a placeholder, as the count comes from the stream when reading. The
      // 12 is the least one select can take, three 4-byte numbers, so a count of 10 needs at least
      // 120 bytes.
      const std::int32_t selectCount = TransferCount(stream, 0, 12);
      for (std::int32_t j = 0; j < selectCount; ++j) {
        std::int32_t select = 0;
        stream.Transfer(select);
        records[select].Serialize(stream);
      }
    }
  }

  TransferBlockVersion(stream);
  stream.Transfer(screenValues_.saveLoadPage);
  TransferBlockVersion(stream);
  for (std::int32_t& value : screenValues_.characterHead) {
    stream.Transfer(value);
  }
  // No count is stored for this list, so writer and reader must agree on eleven values. With the
  // two before and the two after, 15 numbers or 60 bytes follow the version; another length would
  // shift the tail.
  if (!stream.IsWriting()) {
    screenValues_.perCharacter.resize(CShareScreenValues::kCharacterCount);
  }
  for (std::int32_t& value : screenValues_.perCharacter) {
    stream.Transfer(value);
  }
  for (std::int32_t& value : screenValues_.characterTail) {
    stream.Transfer(value);
  }
}

// The progress in memory is given up before the file is opened, so a failed read does not bring it
// back.
int CShareData::Read(const CPath& path) {
  Reset(database_);
  const CSectionReader section[] = {
      {&kShareDataKey, kShareDataMarker, kDamaged, kLargestProgressFile,
       [this](CBinaryStream& stream) { TransferFields(stream); }},
  };
  const int result = ReadSectionedFile(path, kShareDataMagic, section, kLargestProgressFile);
  if (result != kOk) {
    return result == kSectionedFileMissing ? kOk : result;
  }
  // The check can only run after the section is read, because the variables then hold the file's
  // layout. On a mismatch the other fields are already filled from the file and no change message
  // is posted.
  if (database_ != nullptr && !variables_.HasSameLayout(database_->GetShareDecls())) {
    return kVariablesMismatch;
  }
  NotifyChanged();
  return kOk;
}

int CShareData::Write(const CPath& path) {
  // One clock value ends the old span and starts the new one, so no time is lost or counted twice
  // between them.
  const std::uint32_t now = GetTimeMs();
  // Unsigned arithmetic keeps the span right when the millisecond clock wraps: from 4294967290 to
  // 10 gives 16 ms.
  totalPlayTime_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(totalPlayTime_) + (now - startTick_));
  startTick_ = now;

  CBinaryStream file(true);
  WriteSectionedFileStart(file, kShareDataMagic);
  // The marker must be the first thing inside the section, and the key and marker used here must
  // be the ones Read puts in its section table.
  const std::size_t section = BeginSection(file);
  std::uint32_t marker = kShareDataMarker;
  file.Transfer(marker);
  TransferFields(file);
  EndSection(file, section, kShareDataKey);
  return SaveFile(path, file.GetData().data(), file.GetData().size());
}

void CShareData::MarkImageUsed(const CPath& path) {
  if (database_ != nullptr && database_->GetGallery().IsRegisteredImage(path)) {
    usedImages_.insert(path.GetLowerRelativePath());
  }
}

void CShareData::MarkSoundUsed(const CPath& path) {
  if (database_ != nullptr && database_->GetGallery().IsRegisteredSound(path)) {
    usedSounds_.insert(path.GetLowerRelativePath());
  }
}

// The lookup builds the same key form as the marking, so a path that differs only in letter case
// is still found.
bool CShareData::IsImageUsed(const CPath& path) const { return usedImages_.contains(path.GetLowerRelativePath()); }

bool CShareData::IsSoundUsed(const CPath& path) const { return usedSounds_.contains(path.GetLowerRelativePath()); }

// Names are compared and stored exactly as given, unlike paths, which are lowered first.
void CShareData::MarkGalleryGraphicSeen(const std::string& name) {
  if (database_ != nullptr && database_->GetGallery().GetGraphicNames().contains(name)) {
    seenGraphics_.insert(name);
  }
}

void CShareData::MarkGallerySceneSeen(const std::string& name) {
  if (database_ != nullptr && database_->GetGallery().GetSceneNames().contains(name)) {
    seenScenes_.insert(name);
  }
}

// Creates the script's map and the record when they are absent, so it suits recording only; a
// query through it would add empty records to the next save.
CSelectRecord& CShareData::RecordOf(const CPath& script, std::int32_t select) {
  return selects_[script.GetLowerRelativePath()][select];
}

void CShareData::RecordSelect(const CPath& script, std::int32_t select, std::int32_t item) {
  RecordOf(script, select).chosen.insert(item);
}

void CShareData::RecordSelectDecided(const CPath& script, std::int32_t select, std::int32_t item) {
  RecordOf(script, select).decided.insert(item);
}

// Searches without inserting. The pointer stays good while further selects are recorded, since map
// entries do not move, but a Reset or Read invalidates it.
const CSelectRecord* CShareData::FindSelectRecord(const CPath& script, std::int32_t select) const {
  const auto records = selects_.find(script.GetLowerRelativePath());
  if (records == selects_.end()) {
    return nullptr;
  }
  const auto record = records->second.find(select);
  return record != records->second.end() ? &record->second : nullptr;
}

void CShareData::NotifyChanged() const { PostGameDataChanged(); }

// Gives the sum Write would store, without moving the start mark: 60000 stored, start 1000 and
// clock 6000 give 65000.
std::int32_t CShareData::GetTotalPlayTime() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(totalPlayTime_) + (GetTimeMs() - startTick_));
}

namespace {

constinit CGlobalSlot<CShareData> gShareData;

}  // namespace

constinit const CGlobalInit kShareDataGlobal = GlobalSlotInit<gShareData>("CShareData");

CShareData& GetShareData() { return gShareData.Get(); }

#include "15-game/data/save/CPlayData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/Clock.h"
#include "15-game/data/save/SaveClock.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

constexpr const char* kMagic = "KZD01PLY";
// Magic, version, the header section's length and seed.
constexpr std::size_t kPrefixBytes = 20;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
// Source ids of the save position and the back-log store, and the line of the refused write.
constexpr int kPlayDataPositionSourceId = 38021;
constexpr int kPlayDataBackLogSourceId = 38023;
constexpr int kPlayDataUnreadablePathLine = 190;
constexpr int kPlayDataLongHeaderLine = 191;

void MakeBlackThumbnail(CPixelBuffer& thumbnail) {
  thumbnail.CreateFilled(CPlayData::kThumbnailWidth, CPlayData::kThumbnailHeight, kOpaqueBlack);
}

// Width and height, then the pixels when both are not 0. A reader takes only a size the remaining bytes hold.
void TransferThumbnail(CBinaryStream& stream, CPixelBuffer& thumbnail) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (stream.IsWriting()) {
    thumbnail.GetSize(width, height);
  }
  stream.Transfer(width);
  stream.Transfer(height);
  if (stream.IsWriting()) {
    stream.WriteBytes(thumbnail.GetPixels(), thumbnail.GetPixelCount() * 4);
    return;
  }
  thumbnail.Destroy();
  if (width < 0 || height < 0) {
    stream.RaiseReadError();
  }
  if (width == 0 || height == 0) {
    return;
  }
  const std::size_t remaining = stream.GetData().size() - stream.GetReadPosition();
  if (!CPixelBuffer::IsAllowedSize(width, height) ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > remaining ||
      thumbnail.Create(width, height) != CPixelBuffer::kCreateOk) {
    stream.RaiseReadError();
  }
  stream.TransferBytes(thumbnail.GetPixels(), thumbnail.GetPixelCount() * 4);
}

// The save file's bytes through its header section: the magic, the version, the header's length and seed and the
// header; with whole, the rest of the file too. A header longer than CPlayData::kLargestHeader stops the reading
// after its length (the section reader then refuses it as damaged), so that a damaged length never costs the memory
// and the time it claims. kOk, kSectionedFileMissing when there is no file, or CPlayData::kReadError.
int ReadSaveBytes(const CPath& path, bool whole, std::vector<std::uint8_t>& bytes) {
  CFile file;
  if (file.Open("rb", path, true) != 0) {
    return FileExists(path) ? CPlayData::kReadError : kSectionedFileMissing;
  }
  const std::size_t size = file.GetSize();
  bytes.resize(std::min(kPrefixBytes, size));
  if (file.Read(bytes.size(), bytes.data()) != bytes.size()) {
    return CPlayData::kReadError;
  }
  if (bytes.size() < kPrefixBytes) {
    return CPlayData::kOk;
  }
  std::int32_t length = 0;
  std::memcpy(&length, bytes.data() + kPrefixBytes - 8, sizeof length);
  if (length < 0 || static_cast<std::size_t>(length) > CPlayData::kLargestHeader) {
    return CPlayData::kOk;
  }
  const std::size_t end = whole ? size : std::min(size, kPrefixBytes + static_cast<std::size_t>(length));
  bytes.resize(end);
  if (file.Read(end - kPrefixBytes, bytes.data() + kPrefixBytes) != end - kPrefixBytes) {
    return CPlayData::kReadError;
  }
  return CPlayData::kOk;
}

// The live play's database: the screens read saves into temporary plays, which have no links of their own.
const CGameDatabase* LivePlayDatabase();

}  // namespace

CPlayData::CPlayData(bool notify) : notify_(notify) { Reset(nullptr, nullptr); }

CPlayData::~CPlayData() = default;

void CPlayData::Reset(const CGameDatabase* database, IShareDataReset* shareData) {
  database_ = database;
  shareData_ = shareData;
  saveNumber_ = -1;
  saveTime_ = GetLocalEpoch();
  MakeBlackThumbnail(thumbnail_);
  playTime_ = 0;
  headerText_.clear();
  progress_ = MakeGameProgress();
  position_.Clear();
  sceneStart_.values.Clear();
  sceneStart_.backLogLength = 0;
  if (database_ != nullptr) {
    sceneStart_.values = database_->GetPlayDecls();
  }
  story_.Reset();
  history_.steps.clear();
  backLog_.Clear();
  startTick_ = GetTimeMs();
  current_ = sceneStart_;
  PushHistoryStep(position_, story_, -1);
  NotifyChanged();
}

void CPlayData::TransferHeader(CBinaryStream& stream) {
  stream.Transfer(saveNumber_);
  saveTime_.Serialize(stream);
  TransferThumbnail(stream, thumbnail_);
  if (stream.IsWriting()) {
    std::int32_t running = GetPlayTime();
    stream.Transfer(running);
  } else {
    stream.Transfer(playTime_);
  }
  stream.TransferString(headerText_);
  progress_->Serialize(stream);
  if (!stream.IsWriting()) {
    position_.Clear();
  }
  position_.Serialize(stream);
}

void CPlayData::TransferBody(CBinaryStream& stream) {
  current_.Serialize(stream);
  sceneStart_.Serialize(stream);
  story_.Serialize(stream);
  history_.Serialize(stream);
  backLog_.Serialize(stream);
}

int CPlayData::Read(const CPath& path) {
  Reset(database_, shareData_);
  std::vector<std::uint8_t> bytes;
  if (const int read = ReadSaveBytes(path, true, bytes); read != kOk) {
    return read == kSectionedFileMissing ? kOk : read;
  }
  const CSectionReader sections[] = {
      {&kPlayDataKey, kPlayDataMarker, kHeaderDamaged, kLargestHeader,
       [this](CBinaryStream& stream) { TransferHeader(stream); }},
      {&kPlayDataKey, kPlayDataMarker, kBodyDamaged, bytes.size(),
       [this](CBinaryStream& stream) { TransferBody(stream); }},
  };
  if (const int result = ReadSections(bytes, path, kMagic, sections); result != kOk) {
    return result;
  }
  // A save of another declaration of the play variables (an older game's) would load and then fail the first
  // script that names a variable it lacks, far from the save: it is refused here.
  const CGameDatabase* declarations = database_ != nullptr ? database_ : LivePlayDatabase();
  if (declarations != nullptr && (!current_.values.HasSameLayout(declarations->GetPlayDecls()) ||
                                  !sceneStart_.values.HasSameLayout(declarations->GetPlayDecls()))) {
    return kVariablesMismatch;
  }
  startTick_ = GetTimeMs();
  backLog_.Truncate(current_.backLogLength);
  current_ = sceneStart_;
  NotifyChanged();
  return kOk;
}

int CPlayData::ReadHeader(const CPath& path) {
  Reset(database_, shareData_);
  // The file's start and exactly the header section: the body (the back log) is never read.
  std::vector<std::uint8_t> bytes;
  if (const int read = ReadSaveBytes(path, false, bytes); read != kOk) {
    return read == kSectionedFileMissing ? kOk : read;
  }
  const CSectionReader header[] = {
      {&kPlayDataKey, kPlayDataMarker, kHeaderDamaged, kLargestHeader,
       [this](CBinaryStream& stream) { TransferHeader(stream); }},
  };
  const int result = ReadSections(bytes, path, kMagic, header);
  return result == kSectionTooLong ? kReadError : result;
}

int CPlayData::FindUnreadablePath() const {
  if (!position_.HasReadablePaths()) {
    return kPlayDataPositionSourceId;
  }
  for (const auto& step : history_.steps) {
    if (!step->position.HasReadablePaths()) {
      return kPlayDataPositionSourceId;
    }
  }
  return backLog_.HasReadablePaths() ? 0 : kPlayDataBackLogSourceId;
}

int CPlayData::Write(const CPath& path) {
  // A save that Read would refuse must not replace one that loads.
  if (const int holder = FindUnreadablePath(); holder != 0) {
    ReportSaveError(holder, kPlayDataUnreadablePathLine, kUnreadablePath, path);
    return kUnreadablePath;
  }
  saveTime_ = GetLocalNow();
  CBinaryStream file(true);
  // The thumbnail is most of the header.
  file.GetData().reserve(thumbnail_.GetPixelCount() * 4 + 4096);
  WriteSectionedFileStart(file, kMagic);
  std::uint32_t marker = kPlayDataMarker;
  const std::size_t header = BeginSection(file);
  file.Transfer(marker);
  TransferHeader(file);
  // The position is bounded to fit; only names and texts far longer than any a game has could pass the bound.
  if (file.GetData().size() - header - 8 > kLargestHeader) {
    ReportSaveError(kPlayDataPositionSourceId, kPlayDataLongHeaderLine, kHeaderTooLong, path);
    return kHeaderTooLong;
  }
  EndSection(file, header, kPlayDataKey);
  const std::size_t body = BeginSection(file);
  file.Transfer(marker);
  TransferBody(file);
  EndSection(file, body, kPlayDataKey);
  return SaveFile(path, file.GetData().data(), file.GetData().size());
}

void CPlayData::AssignFrom(const CPlayData& other) {
  if (&other == this) {
    return;
  }
  saveNumber_ = other.saveNumber_;
  saveTime_ = other.saveTime_;
  if (other.thumbnail_.GetPixels() != nullptr) {
    CPixelBuffer::Clone(other.thumbnail_, thumbnail_);
  } else {
    MakeBlackThumbnail(thumbnail_);
  }
  playTime_ = other.playTime_;
  headerText_ = other.headerText_;
  progress_ = other.progress_->Clone();
  position_.Clear();
  position_.Assign(other.position_);
  current_ = other.current_;
  sceneStart_ = other.sceneStart_;
  story_ = other.story_;
  history_ = other.history_;
  backLog_ = other.backLog_;
  startTick_ = other.startTick_;
}

void CPlayData::CopyFrom(const CPlayData& other) {
  Reset(database_, shareData_);
  AssignFrom(other);
  NotifyChanged();
}

void CPlayData::StartScript(const std::string& name) {
  position_.scriptName = name;
  position_.scriptVersion = 0;
  position_.messageNumber = -1;
  position_.label.clear();
  DeleteEntries(position_.entries);
}

void CPlayData::PushHistoryStep(const CSavePosition& position, const CStoryPosition& story,
                                std::int32_t backLogLength) {
  auto step = std::make_unique<CPlayHistoryStep>();
  step->position.Assign(position);
  step->story = story;
  step->backLogLength = backLogLength;
  history_.steps.push_back(std::move(step));
}

void CPlayData::CloseHistoryStep() {
  if (history_.steps.empty()) {
    PushHistoryStep(position_, story_, -1);
  }
  CPlayHistoryStep& last = *history_.steps.back();
  last.backLogLength = sceneStart_.backLogLength;
  last.difference.Clear();
  // The walk stops at the first member that differs in name or type; the differences before it are kept.
  CScriptStruct::CollectChangedValues(current_.values, last.difference, sceneStart_.values);
}

void CPlayData::BeginScene() {
  CloseHistoryStep();
  sceneStart_ = current_;
  sceneStart_.backLogLength = backLog_.GetEntryCounter();
}

void CPlayData::PopHistoryStep() {
  if (history_.steps.empty()) {
    return;
  }
  CPlayHistoryStep& last = *history_.steps.back();
  position_.Clear();
  position_.Assign(last.position);
  CScriptStruct::ApplyStoredValues(last.difference, sceneStart_.values);
  sceneStart_.backLogLength = last.backLogLength;
  story_ = last.story;
  history_.steps.pop_back();
}

void CPlayData::AddSelectIndex(std::int32_t index) { position_.AddIndexEntry(index, backLog_.GetEntryCounter()); }

void CPlayData::AddSelectName(const std::string& text) { position_.AddNameEntry(text, backLog_.GetEntryCounter()); }

void CPlayData::RestoreSceneStart() {
  current_ = sceneStart_;
  position_.messageNumber = -1;
  DeleteEntries(position_.entries);
  backLog_.Truncate(current_.backLogLength);
  NotifyChanged();
}

void CPlayData::StepBack() {
  if (history_.steps.empty()) {
    return;
  }
  PopHistoryStep();
  position_.messageNumber = -1;
  DeleteEntries(position_.entries);
  current_ = sceneStart_;
  backLog_.Truncate(current_.backLogLength);
  NotifyChanged();
}

void CPlayData::BackToLastSelect() {
  for (;;) {
    const CSavePositionEntries& entries = position_.entries;
    for (std::size_t i = entries.size(); i > 0; --i) {
      if (entries[i - 1]->GetKind() == CSavePositionEntry::kName) {
        current_ = sceneStart_;
        current_.backLogLength = entries[i - 1]->stepCount;
        backLog_.Truncate(current_.backLogLength);
        position_.RemoveToLastName();
        NotifyChanged();
        return;
      }
    }
    if (history_.steps.empty()) {
      return;
    }
    PopHistoryStep();
  }
}

bool CPlayData::HasSelectHistory() const {
  if (position_.HasNameEntry()) {
    return true;
  }
  for (const auto& step : history_.steps) {
    if (step->position.HasNameEntry()) {
      return true;
    }
  }
  return false;
}

void CPlayData::NotifyChanged() const {
  if (notify_) {
    PostGameDataChanged();
  }
}

std::int32_t CPlayData::GetPlayTime() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(playTime_) + (GetTimeMs() - startTick_));
}

namespace {

constinit CGlobalSlot<CPlayData> gPlayData{[](void* storage) { ::new (storage) CPlayData(true); }};

}  // namespace

constinit const CGlobalInit kPlayDataGlobal = GlobalSlotInit<gPlayData>("CPlayData");

CPlayData& GetPlayData() { return gPlayData.Get(); }

namespace {

const CGameDatabase* LivePlayDatabase() { return gPlayData.IsAlive() ? gPlayData.Get().GetDatabase() : nullptr; }

}  // namespace

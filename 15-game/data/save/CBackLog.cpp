/*
 * Keeps the back-log entries, stacks them vertically and saves them. Each Add method builds an
 * entry, has the installed layout measure it from y = 0 and passes it to Append, which shifts it
 * below the last visible entry. Later entries build on the stored bottoms, so positions are fixed
 * when an entry is added, and loading restores them without measuring again. Episode titles and
 * scene borders also look at the entry before them, which can hide that entry or suppress the new
 * one.
 */
#include "15-game/data/save/CBackLog.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/BackLogLayout.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

// Source id of the back-log store in support codes.
constexpr int kBackLogFileId = 38023;

// Shared by all logs and not owned: the layout must outlive its use here or be replaced by null
// first.
IBackLogLayout* gLayout = nullptr;

}  // namespace

void SetBackLogLayout(IBackLogLayout* layout) { gLayout = layout; }

bool EqualStringLists(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a == b; }

// The entries are held by unique_ptr and cannot be copied member by member, so the assignment does
// the deep copy.
CBackLog::CBackLog(const CBackLog& other) : CSerializable(other) { *this = other; }

CBackLog& CBackLog::operator=(const CBackLog& other) {
  // Without this test, assigning a log to itself would clear the entries it is about to copy.
  if (&other != this) {
    entries_.clear();
    entries_.reserve(other.entries_.size());
    for (const auto& entry : other.entries_) {
      entries_.push_back(std::make_unique<CBackLogEntry>(*entry));
    }
    counter_ = other.counter_;
  }
  return *this;
}

std::int32_t CBackLog::VisibleBottomBefore(std::size_t end) const {
  // The end is exclusive. Hidden borders are passed over because their stored bottom no longer
  // counts.
  for (std::size_t i = end; i > 0; --i) {
    if (entries_[i - 1]->kind != CBackLogEntry::kHiddenBorder) {
      return entries_[i - 1]->bottom;
    }
  }
  return 0;
}

bool CBackLog::IsSameSpeech(const CBackLogEntry* entry, const std::vector<std::string>& speakers,
                            const std::string& nameImage) {
  return entry != nullptr && entry->kind == CBackLogEntry::kSpokenText && EqualStringLists(entry->speakers, speakers) &&
         entry->nameImage == nameImage;
}

void CBackLog::Append(std::unique_ptr<CBackLogEntry> entry, int height) {
  // Read before the entry is pushed, or the entry would be placed below itself. With a last bottom
  // of 200, a rectangle measured at 10 to 50 with height 50 lands at 210 to 250, and the next
  // entry starts from 250.
  const std::int32_t top = GetLastVisibleBottom();
  entry->entryRect.top += top;
  entry->entryRect.bottom += top;
  entry->textRect.top += top;
  entry->textRect.bottom += top;
  entry->bottom = top + height;
  entries_.push_back(std::move(entry));
  ++counter_;
}

void CBackLog::AddEpisodeTitle(const std::string& episodeId) {
  // Tested first, so an episode without a title image leaves a preceding scene border visible.
  if (GetGameDatabase().GetTables().FindStory(episodeId).titleImage.GetText().empty()) {
    return;
  }
  if (!entries_.empty()) {
    CBackLogEntry& last = *entries_.back();
    if (last.kind == CBackLogEntry::kSceneBorder) {
      // The title takes over the border's space: after text ending at 200 and a border ending at
      // 240, a title of height 60 starts from 200 and ends at 260.
      last.kind = CBackLogEntry::kHiddenBorder;
    } else if (last.kind == CBackLogEntry::kEpisodeTitle && last.text == episodeId) {
      return;
    }
  }
  auto entry = std::make_unique<CBackLogEntry>();
  entry->kind = CBackLogEntry::kEpisodeTitle;
  entry->text = episodeId;
  const int height = gLayout != nullptr ? gLayout->MeasureEpisodeTitle(entry->entryRect, episodeId) : 0;
  Append(std::move(entry), height);
}

void CBackLog::AddSceneBorder() {
  const CBackLogEntry* last = Last();
  if (last != nullptr && (last->kind == CBackLogEntry::kEpisodeTitle || last->kind == CBackLogEntry::kSceneBorder)) {
    return;
  }
  auto entry = std::make_unique<CBackLogEntry>();
  entry->kind = CBackLogEntry::kSceneBorder;
  const int height = gLayout != nullptr ? gLayout->MeasureSceneBorder(entry->entryRect) : 0;
  Append(std::move(entry), height);
}

void CBackLog::AddText(const std::string& text) {
  const CBackLogEntry* last = Last();
  // This only informs the layout; the text still becomes an entry of its own and is not joined to
  // the previous one.
  const bool continues = last != nullptr && last->kind == CBackLogEntry::kPlainText;
  auto entry = std::make_unique<CBackLogEntry>();
  entry->kind = CBackLogEntry::kPlainText;
  entry->text = text;
  const int height = gLayout != nullptr ? gLayout->MeasurePlainText(continues, entry->entryRect, text) : 0;
  Append(std::move(entry), height);
}

void CBackLog::AddSpokenLines(const std::vector<std::string>& speakers, const std::string& nameImage,
                              const std::string& text, const std::vector<std::string>& voices) {
  if (nameImage.empty()) {
    RaiseInternalError(kBackLogFileId, 160);
  }
  auto entry = std::make_unique<CBackLogEntry>();
  entry->kind = CBackLogEntry::kSpokenText;
  entry->speakers = speakers;
  entry->voices = voices;
  // The two words are markers, not paths, and stay as they are. Real paths are stored relative,
  // the form that reading a save checks for.
  entry->nameImage = nameImage == "None" || nameImage == "Default" ? nameImage : CPath(nameImage).GetRelativePath();
  entry->text = text;
  // Compared in stored form, since the previous entry's name image was converted too, and before
  // Append makes the new entry the last one.
  const bool continues = IsSameSpeech(Last(), speakers, entry->nameImage);
  const int height = gLayout != nullptr ? gLayout->MeasureBackLogText(continues, entry->entryRect, speakers,
                                                                      entry->nameImage, text, entry->textRect)
                                        : 0;
  Append(std::move(entry), height);
}

void CBackLog::AddSpokenText(const std::string& speaker, const std::string& nameImage, const std::string& text,
                             const std::string& voice) {
  // An empty voice gives an empty list, not a list holding one empty name.
  AddSpokenLines({speaker}, nameImage, text, voice.empty() ? std::vector<std::string>{} : std::vector{voice});
}

void CBackLog::AppendSpokenText(const std::vector<std::string>& speakers, const std::string& nameImage,
                                const std::string& text) {
  if (!IsSameSpeech(Last(), speakers, nameImage)) {
    AddSpokenLines(speakers, nameImage, text, {});
    return;
  }
  // The entry grows in place, so neither the number of entries nor the counter changes.
  CBackLogEntry& last = *entries_.back();
  last.text += text;
  const std::size_t index = entries_.size() - 1;
  // The last entry is the one being measured again, so whether it continues a block depends on the
  // entry before it.
  const bool continues = index > 0 && IsSameSpeech(entries_[index - 1].get(), speakers, nameImage);
  CRect entryRect;
  CRect textRect;
  const int height = gLayout != nullptr
                         ? gLayout->MeasureBackLogText(continues, entryRect, speakers, nameImage, last.text, textRect)
                         : 0;
  // Placed from the last visible entry before it, as when it was added.
  const std::int32_t top = VisibleBottomBefore(index);
  last.entryRect = {entryRect.left, entryRect.top + top, entryRect.right, entryRect.bottom + top};
  last.textRect = {textRect.left, textRect.top + top, textRect.right, textRect.bottom + top};
  last.bottom = top + height;
}

bool CBackLog::HasReadablePaths() const {
  for (const auto& entry : entries_) {
    if (!IsStoredRelativePath(entry->nameImage)) {
      return false;
    }
    for (const std::string& voice : entry->voices) {
      if (!IsStoredRelativePath(voice)) {
        return false;
      }
    }
  }
  return true;
}

void CBackLog::Truncate(std::int32_t count) {
  // Compared as signed 64-bit values; in an unsigned comparison a negative count would turn huge
  // and nothing would be removed.
  while (!entries_.empty() && static_cast<std::int64_t>(entries_.size()) > count) {
    entries_.pop_back();
  }
  // Set even when fewer entries were present, so the counter can differ from the number of
  // entries.
  counter_ = count;
}

void CBackLog::Clear() {
  entries_.clear();
  counter_ = 0;
}

void CBackLog::Serialize(CBinaryStream& stream) {
  std::int32_t version = kVersion;
  stream.Transfer(version);
  if (!stream.IsWriting()) {
    Clear();
    if (version != kVersion) {
      // The entries of another version do not follow this layout: the log stays empty. Nothing of the save
      // follows the back log, so the rest of the save still loads.
      return;
    }
  }
  stream.Transfer(counter_);
  // The 4 matches the smallest possible entry, a hidden border, which is stored as its 32-bit kind
  // alone.
  const std::int32_t count = TransferCount(stream, entries_.size(), 4);
  if (stream.IsWriting()) {
    for (const auto& entry : entries_) {
      TransferEntry(stream, *entry);
    }
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<CBackLogEntry>();
    TransferEntry(stream, *entry);
    entries_.push_back(std::move(entry));
  }
}

void CBackLog::TransferEntry(CBinaryStream& stream, CBackLogEntry& entry) {
  stream.Transfer(entry.kind);
  // The kinds run without gaps from 100 to 104, so a range test finds every unknown one.
  if (entry.kind < CBackLogEntry::kEpisodeTitle || entry.kind > CBackLogEntry::kHiddenBorder) {
    stream.RaiseReadError();
  }
  // Its rectangle and bottom are not stored. They read back as defaults, which does no harm
  // because placement skips hidden borders.
  if (entry.kind == CBackLogEntry::kHiddenBorder) {
    return;
  }
  TransferRect(stream, entry.entryRect);
  stream.Transfer(entry.bottom);
  // A scene border has no further fields. The order of the fields below is the file format, the
  // same for reading and writing.
  if (entry.kind == CBackLogEntry::kEpisodeTitle || entry.kind == CBackLogEntry::kPlainText) {
    stream.TransferString(entry.text);
  } else if (entry.kind == CBackLogEntry::kSpokenText) {
    SerializeStringList(stream, entry.speakers);
    stream.TransferString(entry.nameImage);
    stream.TransferString(entry.text);
    SerializeStringList(stream, entry.voices);
    TransferRect(stream, entry.textRect);
    // Checked only when reading; a writer can ask HasReadablePaths beforehand.
    if (!stream.IsWriting()) {
      CheckStoredPath(stream, entry.nameImage);
      for (const std::string& voice : entry.voices) {
        CheckStoredPath(stream, voice);
      }
    }
  }
}

/*
 * Keeps the place a play has reached in a script together with the choices that led there, and
 * moves both to or from a save. Choices enter through AddEntry, which enforces the bounds on count
 * and stored bytes, while Assign and Serialize fill the vector directly and skip them. The byte
 * total behind the bound is cached with the entry count it was taken for, and a differing count
 * makes GetStoredEntryBytes add it up again.
 */
#include "15-game/data/save/CSavePosition.h"

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

// Kind, then the smallest entry: a name entry with an empty text.
constexpr std::size_t kMinEntryBytes = 4 + 1 + 4;
// No count of entries: the stored bytes are counted again.
constexpr std::size_t kStaleCount = static_cast<std::size_t>(-1);

}  // namespace

void CSavePositionEntry::AppendCloneTo(CSavePosition& position) const { position.AddEntry(Clone()); }

void CPositionIndexEntry::Serialize(CBinaryStream& stream) {
  stream.Transfer(index);
  stream.Transfer(stepCount);
}

void CPositionNameEntry::Serialize(CBinaryStream& stream) {
  stream.TransferString(text);
  stream.Transfer(stepCount);
}

CSavePositionEntry* GetListItem(const CSavePositionEntries& entries, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    return nullptr;
  }
  return entries[static_cast<std::size_t>(index)].get();
}

// Swapping with an empty temporary frees the capacity too, which clear() would keep.
void DeleteEntries(CSavePositionEntries& entries) { CSavePositionEntries().swap(entries); }

void CSavePosition::Clear() {
  ClearPosition();
  route.clear();
  episode.clear();
}

void CSavePosition::ClearPosition() {
  scriptName.clear();
  scriptVersion = 0;
  messageNumber = -1;
  label.clear();
  DeleteEntries(entries);
  storyValue = 0;
}

void CSavePosition::Assign(const CSavePosition& other) {
  if (&other == this) {
    return;
  }
  scriptName = other.scriptName;
  scriptVersion = other.scriptVersion;
  messageNumber = other.messageNumber;
  label = other.label;
  entries.reserve(entries.size() + other.entries.size());
  // A copy holds what the other holds, within the bounds or not (a save of an older game may pass them).
  for (const auto& entry : other.entries) {
    entries.push_back(entry->Clone());
  }
  // The clones bypassed AddEntry, so the cached total must go: after Clear, three old entries
  // replaced by three new ones would match the old count and return the old sum.
  entryBytesCount_ = kStaleCount;
  route = other.route;
  episode = other.episode;
  storyValue = other.storyValue;
}

void CSavePosition::AddIndexEntry(std::int32_t index, std::int32_t stepCount) {
  AddEntry(std::make_unique<CPositionIndexEntry>(index, stepCount));
}

void CSavePosition::AddNameEntry(const std::string& text, std::int32_t stepCount) {
  // Refuses a hopeless text before it is copied into an entry; AddEntry still makes the exact
  // check.
  if (entries.size() < kMaxEntries && text.size() < kMaxEntryBytes) {
    AddEntry(std::make_unique<CPositionNameEntry>(text, stepCount));
  }
}

void CSavePosition::AddEntry(std::unique_ptr<CSavePositionEntry> entry) {
  // The total is compared with the bound before being subtracted from it, so the unsigned
  // difference cannot wrap. With 917500 of the 917504 bytes used, 4 remain and an index entry of
  // 12 is dropped.
  const std::size_t bytes = GetStoredEntryBytes();
  // A position read from an older save may already be past the bytes.
  if (entries.size() >= kMaxEntries || bytes > kMaxEntryBytes || entry->GetStoredBytes() > kMaxEntryBytes - bytes) {
    return;
  }
  // The size is taken before the move, which leaves the pointer null.
  entryBytes_ = bytes + entry->GetStoredBytes();
  entries.push_back(std::move(entry));
  entryBytesCount_ = entries.size();
}

std::size_t CSavePosition::GetStoredEntryBytes() const {
  // The count tells whether the entries were changed from outside since the last one was added here.
  if (entryBytesCount_ != entries.size()) {
    entryBytes_ = 0;
    for (const auto& entry : entries) {
      entryBytes_ += entry->GetStoredBytes();
    }
    entryBytesCount_ = entries.size();
  }
  return entryBytes_;
}

void CSavePosition::RemoveToLastName() {
  while (!entries.empty()) {
    // The kind is read first because pop_back destroys the entry. From name, index, name, index
    // the last two go and the first two stay.
    const bool name = entries.back()->GetKind() == CSavePositionEntry::kName;
    entries.pop_back();
    if (name) {
      return;
    }
  }
}

bool CSavePosition::HasNameEntry() const {
  for (const auto& entry : entries) {
    if (entry->GetKind() == CSavePositionEntry::kName) {
      return true;
    }
  }
  return false;
}

bool CSavePosition::HasReadablePaths() const { return IsStoredRelativePath(scriptName); }

void CSavePosition::Serialize(CBinaryStream& stream) {
  stream.TransferString(scriptName);
  if (!stream.IsWriting()) {
    CheckStoredPath(stream, scriptName);
  }
  stream.Transfer(scriptVersion);
  stream.Transfer(messageNumber);
  stream.TransferString(label);
  if (stream.IsWriting()) {
    TransferCount(stream, entries.size(), kMinEntryBytes);
    for (const auto& entry : entries) {
      // The kind precedes the entry's own fields because a reader needs it to choose the class to
      // create.
      auto kind = static_cast<std::int32_t>(entry->GetKind());
      stream.Transfer(kind);
      entry->Serialize(stream);
    }
  } else {
    DeleteEntries(entries);
    const std::int32_t count = TransferCount(stream, 0, kMinEntryBytes);
    // The count was checked against the remaining data at 9 bytes an entry, which limits what a
    // damaged count can reserve.
    entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t kind = 0;
      stream.Transfer(kind);
      std::unique_ptr<CSavePositionEntry> entry;
      if (kind == CSavePositionEntry::kIndex) {
        entry = std::make_unique<CPositionIndexEntry>();
      } else if (kind == CSavePositionEntry::kName) {
        entry = std::make_unique<CPositionNameEntry>();
      } else {
        // Only damaged data holds another kind.
        stream.RaiseReadError();
      }
      entry->Serialize(stream);
      entries.push_back(std::move(entry));
    }
    entryBytesCount_ = kStaleCount;
  }
  stream.TransferString(route);
  stream.TransferString(episode);
  stream.Transfer(storyValue);
}

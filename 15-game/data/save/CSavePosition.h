#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/serial/CSerializable.h"

class CSavePosition;

// One choice the player made since the scene began.
class CSavePositionEntry : public CSerializable {
 public:
  enum Kind : std::int32_t { kIndex = 1, kName = 2 };

  virtual Kind GetKind() const = 0;
  // The bytes the entry takes in a save, its kind included.
  virtual std::size_t GetStoredBytes() const = 0;
  virtual std::unique_ptr<CSavePositionEntry> Clone() const = 0;
  void AppendCloneTo(CSavePosition& position) const;

  // Number of back-log entries when the choice was made.
  std::int32_t stepCount = 0;
};

// A choice made by its index.
class CPositionIndexEntry : public CSavePositionEntry {
 public:
  CPositionIndexEntry(std::int32_t index = 0, std::int32_t steps = 0) : index(index) { stepCount = steps; }
  Kind GetKind() const override { return kIndex; }
  std::size_t GetStoredBytes() const override { return 4 + 4 + 4; }
  std::unique_ptr<CSavePositionEntry> Clone() const override { return std::make_unique<CPositionIndexEntry>(*this); }
  // Index, then step count.
  void Serialize(CBinaryStream& stream) override;

  std::int32_t index;
};

// A choice made by its text.
class CPositionNameEntry : public CSavePositionEntry {
 public:
  explicit CPositionNameEntry(std::string text = {}, std::int32_t steps = 0) : text(std::move(text)) {
    stepCount = steps;
  }
  Kind GetKind() const override { return kName; }
  std::size_t GetStoredBytes() const override { return 4 + text.size() + 1 + 4; }
  std::unique_ptr<CSavePositionEntry> Clone() const override { return std::make_unique<CPositionNameEntry>(*this); }
  // Text, then step count.
  void Serialize(CBinaryStream& stream) override;

  std::string text;
};

using CSavePositionEntries = std::vector<std::unique_ptr<CSavePositionEntry>>;

// The entry at the index, or null when the index is negative or past the end.
CSavePositionEntry* GetListItem(const CSavePositionEntries& entries, int index);
// Deletes every entry and releases the vector's storage.
void DeleteEntries(CSavePositionEntries& entries);

// Where a play stands inside an adventure script: the script, the scene (label), the message shown, and every
// choice made since the scene began, oldest first.
class CSavePosition : public CSerializable {
 public:
  CSavePosition() = default;
  CSavePosition(const CSavePosition& other) : CSerializable() { Assign(other); }
  CSavePosition& operator=(const CSavePosition&) = delete;

  // Names empty, version 0, message -1, no entries, story value 0.
  void Clear();
  // Clear, keeping the route and the episode.
  void ClearPosition();
  // Copies every field and appends clones of the other's entries to the present ones: callers clear first.
  void Assign(const CSavePosition& other);

  // A position holds at most this many entries, stored in at most kMaxEntryBytes (the save's header holds the
  // position, and a header the game writes must stay one it reads). A scene passes a few hundred labels and choices;
  // a page that jumps to its own label for ever (its InfiniteLoop box answered to go on), or choices of very long
  // texts, stop adding them here instead of taking memory without end. A load replays the path recorded up to there
  // and goes on live from where it differs.
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 16;
  // kMaxEntries choices by index take 768 KiB; longer entries (choices by text) fit fewer.
  static constexpr std::size_t kMaxEntryBytes = std::size_t{896} << 10;

  // Append an entry of kind 1 or 2 (a copy, for AddEntry); nothing once the position holds kMaxEntries or the entry
  // would take the stored entries past kMaxEntryBytes.
  void AddIndexEntry(std::int32_t index, std::int32_t stepCount);
  void AddNameEntry(const std::string& text, std::int32_t stepCount);
  void AddEntry(std::unique_ptr<CSavePositionEntry> entry);
  // The bytes the entries take in a save (each with its kind).
  std::size_t GetStoredEntryBytes() const;
  // Deletes entries from the end up to and including the last chosen-text entry (all when there is none).
  void RemoveToLastName();
  bool HasNameEntry() const;
  // Whether Serialize would read the script name back (IsStoredRelativePath).
  bool HasReadablePaths() const;

  // Script name, script version, message number, label, entry count and per entry its kind and fields, route,
  // episode, story value. Reading replaces the entries; an unknown entry kind, a count the data cannot hold or a
  // script name that is not a path below the data folder is the stream's read error.
  void Serialize(CBinaryStream& stream) override;

  std::string GetLabel() const { return label; }
  std::string GetRoute() const { return route; }
  std::string GetEpisode() const { return episode; }

  std::string scriptName;
  // The compiled module's version number when the play reached the script; 0 after a new start.
  std::int32_t scriptVersion = 0;
  // The message being shown; -1 when none.
  std::int32_t messageNumber = -1;
  std::string label;
  CSavePositionEntries entries;
  std::string route;
  std::string episode;
  std::int32_t storyValue = 0;

 private:
  // GetStoredEntryBytes of the first entryBytesCount_ entries: added to as entries are added, counted again when the
  // entries were changed from outside (deleted, replaced).
  mutable std::size_t entryBytes_ = 0;
  mutable std::size_t entryBytesCount_ = 0;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "02-base/serial/CSerializable.h"

// One entry of the back log. Rectangles are in log coordinates: y grows downwards from 0 at the top of the log.
struct CBackLogEntry {
  enum Kind : std::int32_t {
    kEpisodeTitle = 100,
    kSceneBorder = 101,
    kPlainText = 102,
    kSpokenText = 103,
    kHiddenBorder = 104,  // a scene border hidden by the episode title after it: takes no space
  };

  std::int32_t kind = kPlainText;
  CRect entryRect;
  // Where the next entry is placed from.
  std::int32_t bottom = 0;
  std::vector<std::string> speakers;
  // Voice files to replay (may be empty).
  std::vector<std::string> voices;
  // "None", "Default" or an image path relative to the data folder.
  std::string nameImage;
  // Episode titles: the episode id; texts: the text with its mark-up.
  std::string text;
  CRect textRect;
};

// The history of the adventure text for the back-log screen, oldest first. A member of the play data: saved with
// every save file and cut back when the play returns to an earlier point.
class CBackLog : public CSerializable {
 public:
  static constexpr std::int32_t kVersion = 100;

  CBackLog() = default;
  CBackLog(const CBackLog& other);
  CBackLog& operator=(const CBackLog& other);

  // A title for the episode of the story table (none when its title image is empty): a scene border just before it
  // becomes hidden, and the same title twice in a row is added once.
  void AddEpisodeTitle(const std::string& episodeId);
  // Not after an episode title or another scene border.
  void AddSceneBorder();
  // Plain text, continuing the block of plain text before it.
  void AddText(const std::string& text);
  // Spoken text; it continues the block before it when that is spoken by the same speakers with the same name
  // image. An empty name image is an internal error.
  void AddSpokenLines(const std::vector<std::string>& speakers, const std::string& nameImage, const std::string& text,
                      const std::vector<std::string>& voices);
  void AddSpokenText(const std::string& speaker, const std::string& nameImage, const std::string& text,
                     const std::string& voice);
  // Text that continues the message on screen: appended to the last entry when that is spoken by the same speakers
  // with the same name image (measured again), else a new spoken entry without voices.
  void AppendSpokenText(const std::vector<std::string>& speakers, const std::string& nameImage,
                        const std::string& text);
  // Deletes entries from the end until at most count remain; the entry counter becomes count.
  void Truncate(std::int32_t count);
  // Counter 0, no entries.
  void Clear();

  // The bottom of the last entry that is not hidden; 0 when there is none.
  std::int32_t GetLastVisibleBottom() const { return VisibleBottomBefore(entries_.size()); }
  // Raised for every entry added, set by Truncate: the back-log length the play data records.
  std::int32_t GetEntryCounter() const { return counter_; }
  const std::vector<std::unique_ptr<CBackLogEntry>>& GetEntries() const { return entries_; }
  // Whether Serialize would read every stored name image and voice back (IsStoredRelativePath).
  bool HasReadablePaths() const;

  // Version 100, counter, count, then per entry its kind and fields. Reading empties the log first and stops there,
  // leaving it empty, at a version other than 100; an unknown kind, a count the data cannot hold or a stored path
  // that is not below the data folder is the stream's read error. It must stay last in its stream: another version
  // leaves its bytes unread.
  void Serialize(CBinaryStream& stream) override;

 private:
  std::int32_t VisibleBottomBefore(std::size_t end) const;
  const CBackLogEntry* Last() const { return entries_.empty() ? nullptr : entries_.back().get(); }
  // Whether the entry is spoken text by these speakers with this name image.
  static bool IsSameSpeech(const CBackLogEntry* entry, const std::vector<std::string>& speakers,
                           const std::string& nameImage);
  // One entry's kind and the fields of its kind.
  static void TransferEntry(CBinaryStream& stream, CBackLogEntry& entry);
  // Appends the entry laid out with its measured height, moved below the last visible entry.
  void Append(std::unique_ptr<CBackLogEntry> entry, int height);

  std::vector<std::unique_ptr<CBackLogEntry>> entries_;
  std::int32_t counter_ = 0;
};

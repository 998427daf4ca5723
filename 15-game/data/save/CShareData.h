#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "02-base/serial/CDateTime.h"
#include "02-base/serial/CSerializable.h"
#include "02-base/startup/CGlobalInit.h"
#include "05-script/CScriptStruct.h"
#include "15-game/data/CGameDatabase.h"

class CPath;

// What a select showed the player across all plays: the items chosen at some time, and the items decided.
class CSelectRecord : public CSerializable {
 public:
  // The chosen set, then the decided set.
  void Serialize(CBinaryStream& stream) override;

  std::set<std::int32_t> chosen;
  std::set<std::int32_t> decided;
};

// Program-wide values of the screens that "VPShare.dat" carries for them: the save/load screen's current page, and
// the per-character block (two values, one per entry of the built-in table of eleven character names, two more),
// which nothing but this file reads or changes and which goes back as it was read. A reset leaves them alone.
struct CShareScreenValues {
  static constexpr std::size_t kCharacterCount = 11;

  std::int32_t saveLoadPage = 0;
  std::array<std::int32_t, 2> characterHead{0, 0};
  std::vector<std::int32_t> perCharacter = std::vector<std::int32_t>(kCharacterCount, 1);
  std::array<std::int32_t, 2> characterTail{1, 1};
};

// What the game keeps across all plays and save slots: the "share" variables of the game database, counters, the
// latest save time, the registered images and sounds used, the gallery entries seen and the choices made at every
// select. One global instance, kept in "VPShare.dat": "KZD01SHR", version 100, then one section framed and
// scrambled as the save files' (SaveStreams.h) with this file's own key and marker.
class CShareData : public IShareDataReset {
 public:
  // Results of Read; Write gives SaveFile's code.
  enum Result : int {
    kOk = 0,
    kBadMagic = 1,
    kNewerVersion = 2,
    kSectionTooLong = 3,
    kDamaged = 4,
    kVariablesMismatch = 5,  // the variables are not the database's "share" declarations
    kReadError = 100,        // damaged data inside the section, or an existing file that cannot be read (one larger
                             // than kLargestProgressFile among them)
  };

  CShareData();

  // Keeps the database link; the variables take its "share" initial values; counters, time, sets and records
  // empty.
  void Reset(const CGameDatabase* database);
  void ResetFrom(const CGameDatabase& database) override { Reset(&database); }

  // Reset with the own link, then the file. A missing file gives 0 and the reset object.
  int Read(const CPath& path);
  // Takes up the play time since the last take-up, then writes the file through the atomic writer.
  int Write(const CPath& path);

  // Records a path the gallery table registers (its lower-case relative form); others change nothing.
  void MarkImageUsed(const CPath& path);
  void MarkSoundUsed(const CPath& path);
  bool IsImageUsed(const CPath& path) const;
  bool IsSoundUsed(const CPath& path) const;
  // Records a name the gallery table lists.
  void MarkGalleryGraphicSeen(const std::string& name);
  void MarkGallerySceneSeen(const std::string& name);

  // The item joins the chosen (decided) set of the select's record, made on first use.
  void RecordSelect(const CPath& script, std::int32_t select, std::int32_t item);
  void RecordSelectDecided(const CPath& script, std::int32_t select, std::int32_t item);
  // Null when none was made.
  const CSelectRecord* FindSelectRecord(const CPath& script, std::int32_t select) const;

  // Posts the game-data-changed message to the main window when it exists.
  void NotifyChanged() const;

  // Total play time including the time since the last take-up (ms).
  std::int32_t GetTotalPlayTime() const;
  // The total stored up to the timing start, and that start on the millisecond clock.
  std::int32_t GetStoredPlayTime() const { return totalPlayTime_; }
  std::uint32_t GetTimingStart() const { return startTick_; }
  std::int32_t GetStartUpCount() const { return startUpCount_; }
  std::int32_t GetSaveCount() const { return saveCount_; }
  std::int32_t GetLoadCount() const { return loadCount_; }
  void AddStartUp() { ++startUpCount_; }
  void AddSave() { ++saveCount_; }
  void AddLoad() { ++loadCount_; }
  bool IsTitleReached() const { return titleReached_; }
  void SetTitleReached() { titleReached_ = true; }
  const CDateTime& GetLatestSaveTime() const { return latestSaveTime_; }
  void SetLatestSaveTime(const CDateTime& time) { latestSaveTime_ = time; }
  CScriptStruct& GetVariables() { return variables_; }
  const CScriptStruct& GetVariables() const { return variables_; }
  CShareScreenValues& GetScreenValues() { return screenValues_; }
  const std::set<std::string>& GetUsedImages() const { return usedImages_; }
  const std::set<std::string>& GetUsedSounds() const { return usedSounds_; }
  const std::set<std::string>& GetSeenGalleryGraphics() const { return seenGraphics_; }
  const std::set<std::string>& GetSeenGalleryScenes() const { return seenScenes_; }
  const std::map<std::string, std::map<std::int32_t, CSelectRecord>>& GetSelectRecords() const { return selects_; }

 private:
  // The section's fields after the marker.
  void TransferFields(CBinaryStream& stream);
  CSelectRecord& RecordOf(const CPath& script, std::int32_t select);

  CScriptStruct variables_;
  bool titleReached_ = false;
  std::int32_t totalPlayTime_ = 0;
  std::int32_t startUpCount_ = 0;
  std::int32_t saveCount_ = 0;
  std::int32_t loadCount_ = 0;
  CDateTime latestSaveTime_;
  // Kept, saved and cleared with the rest; nothing else uses them.
  std::map<std::int32_t, std::set<std::int32_t>> reservedMap_;
  std::set<std::int32_t> reservedSetA_;
  std::set<std::int32_t> reservedSetB_;
  std::set<std::string> usedImages_;
  std::set<std::string> usedSounds_;
  std::set<std::string> seenGraphics_;
  std::set<std::string> seenScenes_;
  // Per script (lower-case relative path) and select number.
  std::map<std::string, std::map<std::int32_t, CSelectRecord>> selects_;
  CShareScreenValues screenValues_;
  std::uint32_t startTick_ = 0;
  const CGameDatabase* database_ = nullptr;
};

// The program's shared progress data.
CShareData& GetShareData();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kShareDataGlobal;

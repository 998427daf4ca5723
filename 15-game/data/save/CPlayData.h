#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/serial/CDateTime.h"
#include "02-base/startup/CGlobalInit.h"
#include "03-image/core/PixelBuffer.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CBackLog.h"
#include "15-game/data/save/CPlayHistory.h"
#include "15-game/data/save/CSavePosition.h"
#include "15-game/data/save/CStoryPosition.h"
#include "15-game/data/save/GameProgress.h"

class CPath;

// Everything a save file keeps of the play in progress: where the adventure script stands, the play variables, the
// story runner's state, the back log, the game-rule state, the play time, a thumbnail and the save time; and the
// history of scene starts from which the play can restart the scene, go back a scene or back to the last choice.
// The global instance is the live play; the screens make temporary ones, which post no change message, to read save
// files or their headers.
//
// Save file: "KZD01PLY", version 100, then the header section and the body section, each as length, stored seed
// and the bytes scrambled twice (SaveStreams.h). Header: marker, save number, save time, thumbnail width and height
// and BGRA pixels, play time, header text, game progress, position. Body: marker, current variables, scene-start
// variables, story position, history, back log.
class CPlayData : public IPlayDataReset {
 public:
  static constexpr int kThumbnailWidth = 80;
  static constexpr int kThumbnailHeight = 60;

  // Write's result, beside SaveFile's codes, for a play holding a stored path (a script name, a name image, a voice)
  // that Read would refuse: nothing is written, the previous file stays.
  static constexpr int kUnreadablePath = 4;
  // Write's result for a header longer than kLargestHeader, which Read would refuse: nothing is written.
  static constexpr int kHeaderTooLong = 5;

  // The header section holds the 80 x 60 thumbnail (18.75 KiB), a few small records and the position, whose entries
  // take at most CSavePosition::kMaxEntryBytes: one longer than this is a damaged save (kHeaderDamaged), refused
  // before it is read.
  static constexpr std::size_t kLargestHeader = 1u << 20;
  static_assert(CSavePosition::kMaxEntryBytes + 64 * 1024 < kLargestHeader,
                "the header's bound leaves room for the position at its bounds");

  // Results of Read and ReadHeader; writes give SaveFile's code.
  enum Result : int {
    kOk = 0,
    kBadMagic = 1,
    kNewerVersion = 2,
    kSectionTooLong = 3,
    kHeaderDamaged = 4,  // also a header longer than kLargestHeader
    kBodyDamaged = 5,
    // Read: the play variables are not those the database declares (same names in the same order, same types);
    // checked against this play's database, else the live play's.
    kVariablesMismatch = 6,
    kReadError = 100,  // damaged data inside a section, or an existing file that cannot be read
  };

  // Reset without database or share data; notify: post the change message (the global instance).
  explicit CPlayData(bool notify);
  ~CPlayData() override;
  CPlayData(const CPlayData&) = delete;
  CPlayData& operator=(const CPlayData&) = delete;

  // A new play: keeps the links, takes the play variables' initial values from the database, one history step.
  void Reset(const CGameDatabase* database, IShareDataReset* shareData);
  void ResetFrom(const CGameDatabase& database, IShareDataReset* shareData) override { Reset(&database, shareData); }

  // The whole file into this object (reset first with its own links). A missing file gives 0 and a fresh play; on
  // a failure the object keeps what was read before it. Play variables that are not the declared ones give
  // kVariablesMismatch.
  int Read(const CPath& path);
  // Only the header section (save number to position), for the slot lists.
  int ReadHeader(const CPath& path);
  // Stamps the save time with the local time and writes the file through the atomic writer; SaveFile's code. A play
  // that could not be read back is not written: the "Save Error" box and kUnreadablePath, or kHeaderTooLong.
  int Write(const CPath& path);

  // Copies every member but the notify flag and the links (a source without thumbnail gives the black one).
  void AssignFrom(const CPlayData& other);
  // Reset with this object's links, AssignFrom, NotifyChanged: taking over a play read into a temporary object.
  void CopyFrom(const CPlayData& other);

  // The position names the script, with version 0, no message, no label and no choices.
  void StartScript(const std::string& name);
  // Closes the last history step and takes the scene-start snapshot.
  void BeginScene();
  // Appends a step holding copies of the position and the story position, an empty difference and the length.
  void PushHistoryStep(const CSavePosition& position, const CStoryPosition& story, std::int32_t backLogLength);
  // Makes sure a step exists, then records the scene-start back-log length and the variables that changed since
  // the scene start (with their scene-start values) in the last one.
  void CloseHistoryStep();
  // The last step's position, variable difference, length and story position become the scene start; the step
  // goes. Nothing when there is none.
  void PopHistoryStep();

  // A choice by index or by text, with the back log's entry counter.
  void AddSelectIndex(std::int32_t index);
  void AddSelectName(const std::string& text);

  // Restart the scene, go back to the previous scene, go back to the last choice.
  void RestoreSceneStart();
  void StepBack();
  void BackToLastSelect();
  bool CanStepBack() const { return history_.steps.size() >= 2; }
  bool HasSelectHistory() const;

  // Posts the play-data-changed message to the main window when this is the notifying instance and the window
  // exists.
  void NotifyChanged() const;

  // Stored play time plus the time since the start tick (ms).
  std::int32_t GetPlayTime() const;
  // The play time stored up to the timing start, and that start on the millisecond clock.
  std::int32_t GetStoredPlayTime() const { return playTime_; }
  std::uint32_t GetTimingStart() const { return startTick_; }

  // The database the play variables start from (none for a temporary play).
  const CGameDatabase* GetDatabase() const { return database_; }
  std::int32_t GetSaveNumber() const { return saveNumber_; }
  void SetSaveNumber(std::int32_t number) { saveNumber_ = number; }
  const CDateTime& GetSaveTime() const { return saveTime_; }
  CPixelBuffer& GetThumbnail() { return thumbnail_; }
  const CPixelBuffer& GetThumbnail() const { return thumbnail_; }
  const std::string& GetHeaderText() const { return headerText_; }
  IGameProgress& GetGameProgress() { return *progress_; }
  const IGameProgress& GetGameProgress() const { return *progress_; }
  CSavePosition& GetPosition() { return position_; }
  const CSavePosition& GetPosition() const { return position_; }
  CPlayVariables& GetCurrentVariables() { return current_; }
  const CPlayVariables& GetCurrentVariables() const { return current_; }
  CPlayVariables& GetSceneStartVariables() { return sceneStart_; }
  const CPlayVariables& GetSceneStartVariables() const { return sceneStart_; }
  CStoryPosition& GetStoryPosition() { return story_; }
  const CStoryPosition& GetStoryPosition() const { return story_; }
  CPlayHistory& GetHistory() { return history_; }
  const CPlayHistory& GetHistory() const { return history_; }
  CBackLog& GetBackLog() { return backLog_; }
  const CBackLog& GetBackLog() const { return backLog_; }

 private:
  // The source-file id of the record holding a stored path that Read would refuse, or 0 when there is none.
  int FindUnreadablePath() const;
  // The header section's fields after the marker.
  void TransferHeader(CBinaryStream& stream);
  void TransferBody(CBinaryStream& stream);

  std::int32_t saveNumber_ = -1;
  CDateTime saveTime_;
  CPixelBuffer thumbnail_;
  std::int32_t playTime_ = 0;
  std::string headerText_;
  std::unique_ptr<IGameProgress> progress_;
  CSavePosition position_;
  CPlayVariables current_;
  CPlayVariables sceneStart_;
  CStoryPosition story_;
  CPlayHistory history_;
  CBackLog backLog_;
  bool notify_;
  const CGameDatabase* database_ = nullptr;
  IShareDataReset* shareData_ = nullptr;
  std::uint32_t startTick_ = 0;
};

// The live play.
CPlayData& GetPlayData();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kPlayDataGlobal;

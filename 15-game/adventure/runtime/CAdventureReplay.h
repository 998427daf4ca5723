#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "15-game/data/save/CSavePosition.h"

class CGameScreen;
class CSoundManager;

// The replay of a saved game up to its saved message, shared by both adventure modes: it drives the Game layer's
// frames itself (17 ms each, sounds muted, nothing drawn) and answers the recorded path through the script (the
// labels passed and the items chosen) from the saved position, in order. An entry that differs ends the replay
// and the play goes on live from there.
class CAdventureReplay {
 public:
  static constexpr std::uint32_t kFrameMs = 17;
  // A replay that sees no step begin for this many frames waits for something it cannot answer (a page waiting
  // for input the helper does not skip): the player is told, and the play then goes on live.
  static constexpr int kStallFrameLimit = 10000;
  // Source-file id and line of that report.
  static constexpr int kFileId = 38170;
  static constexpr int kStallLine = 1131;

  explicit CAdventureReplay(CGameScreen& screen) : screen_(screen) {}
  CAdventureReplay(const CAdventureReplay&) = delete;
  CAdventureReplay& operator=(const CAdventureReplay&) = delete;

  // Not replaying, no position (message -1), nothing consumed.
  void Reset();

  // Runs the Game layer until the saved message is reached, its script ends or the replay stops early. The clean-up
  // stops the sounds the replay left behind before the mutes come back; the mutes, the fast-forward flag and the
  // deferred image loading are restored also when an exception leaves the loop.
  void Run(const CSavePosition& position, bool useScreenUpdate, const std::function<void(CSoundManager&)>& cleanUp);

  // A step begins: at or after the saved message, with every recorded entry used, the replay ends.
  void OnStep(std::int32_t step);
  void RecordChoiceIndex(std::int32_t index);
  bool ReplayChoice();
  void RecordChoiceText(const std::string& text);

  bool IsReplaying() const { return replaying_; }
  const CSavePosition& GetPosition() const { return position_; }

 private:
  // Replaying towards a saved message: the entries are answered from the record.
  bool IsAnswering() const { return replaying_ && position_.messageNumber != -1; }
  // Ends the loop after the current frame; the Game layer's wait is released and its page runs no further in this
  // frame.
  void StopEarly();

  CGameScreen& screen_;
  bool replaying_ = false;
  bool keepReplaying_ = false;
  CSavePosition position_;
  std::int32_t cursor_ = 0;
  int framesSinceStep_ = 0;
};

#pragma once

#include <cstdint>
#include <string>

#include "15-game/adventure/runtime/CAdventureReplay.h"
#include "15-game/screens/CAdventureMode.h"

class CGameScreen;
class CSoundManager;

// What the two adventure modes share: the owning screen, the System layer's build in Load, the replay with its
// recorded choices, the action speed and the auto wait's arithmetic. The modes add their Game layer, wait point,
// wait icon, snapshot, typing and the sounds a replay leaves behind.
class CAdventureModeBase : public CAdventureMode {
 public:
  // Resets the wait point and the replay, builds the System layer, starts the Game layer, settles the System layer.
  void Load(const CPath& path, const CScriptCommand& command) final;
  void ReplayTo(const CSavePosition& position, bool useScreenUpdate) final;
  void OnStep(std::int32_t step) final { replay_.OnStep(step); }
  void RecordChoiceIndex(std::int32_t index) final { replay_.RecordChoiceIndex(index); }
  bool ReplayChoice() final { return replay_.ReplayChoice(); }
  void RecordChoiceText(const std::string& text) final { replay_.RecordChoiceText(text); }
  double GetActionSpeed() final;
  std::int32_t GetAutoWait(double speed) override;
  bool IsLoadSkip() final { return replay_.IsReplaying(); }

  CGameScreen& GetScreen() const { return screen_; }

 protected:
  explicit CAdventureModeBase(CGameScreen& screen) : screen_(screen), replay_(screen) {}

  // The mode's own fields of the wait point go back to their start.
  virtual void ResetWaitPoint() = 0;
  // Stops and deletes what the replay left sounding, before the mutes come back.
  virtual void CleanUpReplaySounds(CSoundManager& sound) = 0;

  CGameScreen& screen_;

 private:
  CAdventureReplay replay_;
};

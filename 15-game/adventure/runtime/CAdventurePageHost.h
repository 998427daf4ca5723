#pragma once

#include <cstdint>

#include "13-stage/CSubStage.h"

class CGameScreen;

// The Game layer of mode 1: a sub-stage running one page of an engine script. It executes the adventure
// statements (LogBorder, WaitVoice) and the screen's scene-element and sound statements the page hands it at once,
// types the page's texts at the in-game speed, and turns the page's step begins into the play position (which may
// end a replay). It reports to the adventure trace what the adventure view reports in mode 2.
class CAdventurePageHost final : public CSubStage {
 public:
  CAdventurePageHost(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                     CPath scriptPath, CScriptCommand startCommand, CGameScreen* screen);

  CGameScreen* GetScreen() const { return screen_; }
  std::int32_t GetCurrentStep() const { return currentStep_; }

  void OnBeforeRun() override { currentStep_ = -1; }
  // Adventure statements run at once with the host, the screen's statements with the screen and the host; the rest
  // is the sub-stage's.
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  // Reported, then passed on as the sub-stage passes it.
  void SystemCommand(const CScriptCommand& order) override;
  double GetTextSpeed() override;
  // A step of the host's own page begins: the play position follows it first.
  void SetResumePoint(const CScriptPassPoint& point) override;
  void ClearResumePoint(const CScriptPassPoint& point) override;
  // The step that began: the play position and its back-log count follow, and the mode may end a replay.
  void SetStepPosition(std::int32_t step);

 private:
  bool IsOwnPage(const CScriptPassPoint& point) const;

  CGameScreen* screen_;
  std::int32_t currentStep_ = -1;
};

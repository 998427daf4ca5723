#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"

class CNodeBase;
class CSavePosition;

// The way an in-game screen plays its story step: mode 1 runs a page of an engine script, mode 2 a compiled
// adventure script. The screen holds one mode object and deletes it when the mode changes and when it leaves; the
// mode builds the screen's two layers ("System" and "Game") and answers what the screen's control logic asks of
// the running story (wait icon, auto wait, typing, snapshot, replay to a saved position, recorded choices). The
// adventure layer implements it and installs the maker that makes it (GameScreenMakers.h).
class CAdventureMode {
 public:
  virtual ~CAdventureMode() = default;

  // Builds the System layer, then the Game layer (Start), then fades the System layer in.
  virtual void Load(const CPath& path, const CScriptCommand& command) = 0;
  // The three message-text hooks of the running page, passed on by the screen.
  virtual void ReleasePause() = 0;
  virtual void SetWaitPoint(CNodeBase* textNode, CScriptPoint point, std::int32_t length) = 0;
  virtual void ForgetNode(CNodeBase* node) = 0;
  // Builds the Game layer running the script from the command's label.
  virtual void Start(const CPath& path, const CScriptCommand& command) = 0;
  // Runs the Game layer's frames until the saved position is reached.
  virtual void ReplayTo(const CSavePosition& position, bool useScreenUpdate) = 0;
  virtual void OnStep(std::int32_t step) = 0;
  virtual void RecordChoiceIndex(std::int32_t index) = 0;
  // Answers a waiting choice from the record during a replay; false when it did not.
  virtual bool ReplayChoice() = 0;
  virtual void RecordChoiceText(const std::string& text) = 0;
  virtual void ShowWaitIcon(bool show) = 0;
  // The scene without the System layer, 800 x 600; null without both layers.
  virtual std::unique_ptr<CPixelBuffer> MakeSnapshot() = 0;
  // The adventure's base speed ("ActionSpeed").
  virtual double GetActionSpeed() = 0;
  virtual std::int32_t GetTextLength() = 0;
  virtual std::int32_t GetAutoBaseWait() = 0;
  virtual std::int32_t GetAutoCharWait() = 0;
  // The auto wait in milliseconds at an auto speed.
  virtual std::int32_t GetAutoWait(double speed) = 0;
  // Completes the typing of every text still typing (a wait for the typing to end ends with it, a wait for a
  // click goes on waiting); the number completed.
  virtual std::int32_t FinishTyping() = 0;
  // A replay to a saved position is running.
  virtual bool IsLoadSkip() = 0;
};

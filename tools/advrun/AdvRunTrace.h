#pragma once

#include <cstddef>
#include <cstdint>

#include "15-game/adventure/runtime/AdventureTrace.h"

// advrun's --trace: one line per event of the adventure runtime, indented under the frame it happened in. New
// back-log entries and position entries of the play are read from the play data before every event and at the
// end of every frame, so each shows up right after the event that made it.
class CAdvRunTrace final : public IAdventureTrace {
 public:
  CAdvRunTrace();

  void OnStepBegin(const CPath& script, std::int32_t step) override;
  void OnStepEnd(const CPath& script, std::int32_t step) override;
  void OnAction(const CAction& action) override;
  void OnHelperLabel(HelperRun how, const CScriptCommand& command) override;
  void OnWorkPage(const CCompiledBlock& page) override;
  void OnHostCall(const CScriptCommand& command) override;
  void OnReplayStart(const CSavePosition& position) override;
  void OnReplayStop(std::int64_t frames) override;

  // Prints the back-log and position entries the play gained since the last look.
  void PrintNewEntries();

 private:
  std::int32_t backLogCounter_ = 0;
  std::size_t positionEntries_ = 0;
};

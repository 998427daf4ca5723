#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptCommand.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/adventure/actions/CAdventureAction.h"
#include "15-game/adventure/actions/CSkippableEndAction.h"

// The flip frame: a change of the whole screen shown through one transition is appended as a begin, the change, a
// start (which plays the transition in the thread "@Flip") and an end (which may cut short effects still running).
// Running them belongs to the view.

class CFlipBeginAction final : public CAdventureAction {
 public:
  CFlipBeginAction() = default;
  int GetTypeCode() const override { return kAdvActionFlipBegin; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CFlipBeginAction>(*this); }
  void Execute(CAdventureView& view) override;
};

class CFlipStartAction final : public CAdventureAction {
 public:
  explicit CFlipStartAction(CAdvTransition transition) : transition_(std::move(transition)) {}
  int GetTypeCode() const override { return kAdvActionFlipStart; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CFlipStartAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return transition_.Describe(); }

 private:
  CAdvTransition transition_;
};

class CFlipEndAction final : public CSkippableEndAction {
 public:
  CFlipEndAction(bool skippable, CScriptCommand skipEffect) : CSkippableEndAction(skippable, std::move(skipEffect)) {}
  int GetTypeCode() const override { return kAdvActionFlipEnd; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CFlipEndAction>(*this); }
  void Execute(CAdventureView& view) override;
};

#pragma once

#include <memory>
#include <string>

#include "15-game/adventure/actions/CAdventureAction.h"
#include "15-game/adventure/actions/CSkippableEndAction.h"

// The bracket around the statements of an action block: the begin lets the helper script prepare the block, the
// end lets it finish the block and, when the player skips, first brings the block's running effects to their end
// through the skip effect. Running them belongs to the view.

class CActionBeginAction final : public CAdventureAction {
 public:
  CActionBeginAction() = default;
  int GetTypeCode() const override { return kAdvActionActionBegin; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CActionBeginAction>(*this); }
};

class CActionEndAction final : public CSkippableEndAction {
 public:
  CActionEndAction(bool skippable, CScriptCommand skipEffect) : CSkippableEndAction(skippable, std::move(skipEffect)) {}
  int GetTypeCode() const override { return kAdvActionActionEnd; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CActionEndAction>(*this); }
};

#pragma once

#include <memory>
#include <string>

#include "game/adventure/actions/CAdventureAction.h"
#include "script/runtime/CScriptCommand.h"

// The bracket around the statements of an action block: the begin lets the helper script prepare the block, the
// end lets it finish the block and, when the player skips, first brings the block's running effects to their end
// through the skip effect. Running them belongs to the view.

class CActionBeginAction final : public CAdventureAction {
 public:
  CActionBeginAction() = default;
  int GetTypeCode() const override { return kAdvActionActionBegin; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CActionBeginAction>(*this); }
};

class CActionEndAction final : public CAdventureAction {
 public:
  CActionEndAction(bool skippable, CScriptCommand skipEffect)
      : skippable_(skippable), skipEffect_(std::move(skipEffect)) {}
  int GetTypeCode() const override { return kAdvActionActionEnd; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CActionEndAction>(*this); }
  // <skippable> <skip effect>
  std::string DescribeFields() const override {
    return std::string(skippable_ ? "true " : "false ") + skipEffect_.ToSource();
  }
  bool IsSkippable() const { return skippable_; }
  // Its name names the skip effect; its arguments go to the effect.
  const CScriptCommand& GetSkipEffect() const { return skipEffect_; }

 private:
  bool skippable_;
  CScriptCommand skipEffect_;
};

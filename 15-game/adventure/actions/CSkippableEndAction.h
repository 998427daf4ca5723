#pragma once

#include <string>

#include "05-script/CScriptCommand.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// The end of a flip or an action block: when the player skips while the effects it framed still run, the skip
// sequence first brings them to their end through the skip effect.
class CSkippableEndAction : public CAdventureAction {
 public:
  // <skippable> <skip effect>
  std::string DescribeFields() const override {
    return std::string(skippable_ ? "true " : "false ") + skipEffect_.ToSource();
  }
  bool IsSkippable() const { return skippable_; }
  // Its name names the skip effect; its arguments go to the effect.
  const CScriptCommand& GetSkipEffect() const { return skipEffect_; }

 protected:
  CSkippableEndAction(bool skippable, CScriptCommand skipEffect)
      : skippable_(skippable), skipEffect_(std::move(skipEffect)) {}
  CSkippableEndAction(const CSkippableEndAction&) = default;

 private:
  bool skippable_;
  CScriptCommand skipEffect_;
};

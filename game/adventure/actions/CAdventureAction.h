#pragma once

#include <memory>

#include "action/CAction.h"
#include "game/adventure/actions/AdvActionCodes.h"

// An action of an adventure page: the stage hands it to the adventure view, which runs a copy of it. Every class
// owns copies of what its command gave it, so a clone outlives the action it came from.
class CAdventureAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const final { return CloneSelf(); }
  int GetCategory() const final { return kActionCategoryAdventure; }
  // A deep copy of the action and all its arguments.
  virtual std::unique_ptr<CAdventureAction> CloneSelf() const = 0;

 protected:
  CAdventureAction() = default;
  CAdventureAction(const CAdventureAction&) = default;
  CAdventureAction& operator=(const CAdventureAction&) = default;
};

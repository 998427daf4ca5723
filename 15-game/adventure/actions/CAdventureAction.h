#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CAction.h"
#include "15-game/adventure/actions/AdvActionCodes.h"

class CAdventureView;

// An action of an adventure page: the stage hands it to the adventure view, which runs a copy of it. Every class
// owns copies of what its command gave it, so a clone outlives the action it came from.
class CAdventureAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const final { return CloneSelf(); }
  int GetCategory() const final { return kActionCategoryAdventure; }
  // A deep copy of the action and all its arguments.
  virtual std::unique_ptr<CAdventureAction> CloneSelf() const = 0;
  // Runs the copy the view took: changes nodes at once, fills the view's work page, or calls the helper script.
  virtual void Execute(CAdventureView& view) = 0;
  // Every frame while the action is the view's current one, before the view's own update.
  virtual void Step(CAdventureView& /*view*/, std::uint32_t /*ms*/) {}
  // The view lets go of the action (another one arrives, or the view stops its actions).
  virtual void Detach(CAdventureView& /*view*/) {}

 protected:
  CAdventureAction() = default;
  CAdventureAction(const CAdventureAction&) = default;
  CAdventureAction& operator=(const CAdventureAction&) = default;
};

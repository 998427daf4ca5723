#pragma once

#include <memory>

#include "09-scene/tasks/CAction.h"

class CNodeBase;
class IScreenOwner;

// The category of these statements.
inline constexpr int kActionCategoryAdvElement = 39;

// A statement the game's engine scripts gain in the adventure layer that builds a scene element (background,
// character, face, sprite), loads music or an effect into a channel, or plays a character voice. The script hosts
// run it themselves: a screen with itself and its root node, the adventure view with its game screen and itself.
// The screens own this base and run the statements without knowing the adventure layer, which makes them.
class CAdvElementAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const final { return CloneSelf(); }
  int GetCategory() const final { return kActionCategoryAdvElement; }
  // A deep copy of the action and all its arguments.
  virtual std::unique_ptr<CAdvElementAction> CloneSelf() const = 0;
  // Runs the statement for the owner's screen; new elements go under the parent node.
  virtual void Execute(IScreenOwner& owner, CNodeBase& parent) = 0;

 protected:
  CAdvElementAction() = default;
  CAdvElementAction(const CAdvElementAction&) = default;
  CAdvElementAction& operator=(const CAdvElementAction&) = default;
};

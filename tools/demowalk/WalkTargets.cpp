/*
 * Finds the places in a scene where a click would do something. CollectWalkTargets first takes the
 * items of a choice the stage itself waits on, then walks the node tree for enabled controls and
 * for the choices of nested stages. Both ways go through WalkClickBounds, which gives a rectangle
 * cut to the picture.
 */
#include "tools/demowalk/WalkTargets.h"

#include "03-image/core/Transform2D.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CHit.h"
#include "09-scene/control/CSlider.h"
#include "09-scene/node/CNodeBase.h"
#include "10-action/flow/CSelectAction.h"
#include "13-stage/CStage.h"
#include "13-stage/CSubStage.h"

namespace {

constexpr CRect kPicture{0, 0, 800, 600};

// A control that reacts to the mouse now.
bool WalkTakesInput(CNodeBase& node) {
  if (auto* button = dynamic_cast<CButton*>(&node)) {
    return button->IsEnabled() && !button->IsDeactivated();
  }
  if (auto* slider = dynamic_cast<CSlider*>(&node)) {
    return slider->IsEnabled() && !slider->IsDeactivated();
  }
  if (auto* hit = dynamic_cast<CHit*>(&node)) {
    return hit->IsEnabled();
  }
  return false;
}

void AddWalkTarget(CNodeBase& node, std::vector<WalkTarget>& targets) {
  const CRect bounds = WalkClickBounds(node);
  // A control without a clickable area in the picture is left out, which keeps every target's
  // bounds non-empty.
  if (!bounds.IsEmpty()) {
    targets.push_back({node.GetPath(), bounds});
  }
}

// The items of a choice that waits for the player; their nodes lie below the root of the choice's context.
void AddChoiceTargets(CWaitingAction* waiter, CNodeBase& root, std::vector<WalkTarget>& targets) {
  // The cast also gives null when nothing is waiting, so callers may pass the waiter unchecked.
  auto* select = dynamic_cast<CSelectAction*>(waiter);
  if (select == nullptr || select->GetState() != CSelectAction::kChoosing) {
    return;
  }
  for (const CSelectEntry& entry : select->GetEntries()) {
    CNodeBase* item = root.FindByPath(entry.name);
    if (item != nullptr && item->IsGloballyVisible()) {
      AddWalkTarget(*item, targets);
    }
  }
}

void CollectFrom(CNodeBase& node, std::vector<WalkTarget>& targets) {
  if (!node.IsGloballyVisible()) {
    // A hidden node ends the descent, so its whole subtree is skipped.
    return;
  }
  if (WalkTakesInput(node)) {
    AddWalkTarget(node, targets);
  }
  if (auto* nested = dynamic_cast<CSubStage*>(&node)) {
    // A nested stage has its own waiter, and its choice's items are looked up from the nested
    // stage, not from the outer root.
    AddChoiceTargets(nested->GetWaiter(), *nested, targets);
  }
  for (const auto& [name, child] : node.GetChildren()) {
    CollectFrom(*child, targets);
  }
}

}  // namespace

CRect WalkClickBounds(CNodeBase& node) {
  // Without a parent the matrix keeps its default value.
  CTransform2D above;
  if (CNodeBase* parent = node.GetParent()) {
    parent->GetGlobalMatrix(above, &node);
  }
  CRect bounds;
  node.GetHitBounds(above, &bounds);
  if (bounds.IsEmpty()) {
    node.GetScreenBounds(above, &bounds, true);
  }
  if (bounds.IsEmpty() || !node.IsGloballyVisible()) {
    return CRect();
  }
  CRect shown;
  // A node reaching from x 760 to 840 keeps only 760 to 800, so a point picked within the result
  // lies in the picture.
  CRect::Intersect(bounds, kPicture, shown);
  return shown;
}

std::vector<WalkTarget> CollectWalkTargets(CScene* scene) {
  std::vector<WalkTarget> targets;
  auto* stage = dynamic_cast<CStage*>(scene);
  if (stage == nullptr) {
    return targets;
  }
  AddChoiceTargets(stage->GetWaiter(), stage->GetRoot(), targets);
  CollectFrom(stage->GetRoot(), targets);
  return targets;
}

/*
 * Runs up to three timed actions for one node, each in its own slot. Take copies an action into a
 * slot, begins it and steps it by 0; Step advances it and hands it to Stop once it no longer runs.
 * Calls into an action can come back and change the slot, so Take and Step compare the slot's
 * pointer with their own before going on.
 */
#include "09-scene/node/CNodeTweenSlots.h"

#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CTimedAction.h"

CNodeTweenSlots::CNodeTweenSlots() = default;

CNodeTweenSlots::~CNodeTweenSlots() = default;

void CNodeTweenSlots::Stop(Slot slot, CNodeBase& node) {
  // Out of the slot first: finishing may hand the node a new tween.
  std::unique_ptr<CTimedAction> action = std::move(slots_[slot]);
  // The trigger slot is emptied without Finish, whether its action ended or was replaced.
  if (action != nullptr && slot != kTrigger) {
    action->Finish(node);
  }
}

bool CNodeTweenSlots::Take(const CAction& action, CNodeBase& node) {
  Slot slot;
  switch (action.GetTypeCode()) {
    case kActionNodeValueTween:
      slot = kValue;
      break;
    case kActionNodeLinkedValueTween:
      slot = kLinked;
      break;
    case kActionNodeDelayedResume:
      slot = kTrigger;
      break;
    default:
      return false;
  }
  const auto* timed = dynamic_cast<const CTimedAction*>(&action);
  if (timed == nullptr) {
    return false;
  }
  // Unsupported actions have returned by now, so they leave the held tween alone.
  Stop(slot, node);
  std::unique_ptr<CTimedAction> running = timed->Copy();
  CTimedAction* started = running.get();
  slots_[slot] = std::move(running);
  started->Begin(node);
  if (slots_[slot].get() == started) {
    Step(slot, 0, node);
  }
  return true;
}

void CNodeTweenSlots::Step(Slot slot, std::uint32_t ms, CNodeBase& node) {
  CTimedAction* action = slots_[slot].get();
  if (action == nullptr) {
    return;
  }
  action->Step(node, ms);
  if (slots_[slot].get() == action && !action->IsRunning()) {
    Stop(slot, node);
  }
}

void CNodeTweenSlots::StepTweens(std::uint32_t ms, CNodeBase& node) {
  Step(kValue, ms, node);
  Step(kLinked, ms, node);
}

void CNodeTweenSlots::StepTrigger(std::uint32_t ms, CNodeBase& node) { Step(kTrigger, ms, node); }

void CNodeTweenSlots::Clear(CNodeBase& node) {
  Stop(kValue, node);
  Stop(kLinked, node);
  slots_[kTrigger].reset();
}

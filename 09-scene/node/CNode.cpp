/*
 * Runs timed actions on a scene node. AddAction puts a copy of a timed action into the slot of its
 * category; Update then steps the slots, and an action that stops running is taken out, finished
 * and deleted. Stepping or finishing an action can run code that changes the slots again, so the
 * code empties a slot before finishing its action and compares pointers after each step. The
 * acting queries only read the slots. StopAllActions empties the slots and then the children, and
 * the destructor relies on it.
 */
#include "09-scene/node/CNode.h"

#include "09-scene/tasks/CExecAction.h"
#include "09-scene/tasks/CTimedAction.h"

CNode::CNode(std::int32_t x, std::int32_t y, std::int32_t depth) : CNodeBase(x, y, depth) {}

CNode::CNode(const CNode& other) : CNodeBase(other) {}

CNode::~CNode() {
  // A destructor cannot pass an error on; whatever a finishing action reports has been shown by then.
  try {
    // Has to happen here, because the slots are gone once the base destructor runs. Inside a
    // destructor the call resolves to CNode's own version, so a derived class must release its own
    // things in its own destructor.
    StopAllActions();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CNode::Clone() const { return std::make_unique<CNode>(*this); }

void CNode::StopSlot(Slot slot) {
  // Out of the slot first: finishing runs code that may hand the node new actions.
  std::unique_ptr<CTimedAction> action = std::move(slots_[slot]);
  if (action != nullptr) {
    action->Finish(*this);
  }
}

void CNode::StepSlot(Slot slot, std::uint32_t ms) {
  CTimedAction* action = slots_[slot].get();
  if (action == nullptr) {
    return;
  }
  action->Step(*this, ms);
  // Step may have replaced or deleted the action. The pointers are compared first, and only a
  // match lets IsRunning touch the object.
  if (slots_[slot].get() == action && !action->IsRunning()) {
    StopSlot(slot);
  }
}

void CNode::StartInSlot(Slot slot, std::unique_ptr<CTimedAction> running) {
  StopSlot(slot);
  // Finishing the old action may have filled the slot again; the newest action wins.
  StopSlot(slot);
  slots_[slot] = std::move(running);
  // The zero-time step lets an action that is already over finish now instead of holding the slot
  // until the next Update.
  StepSlot(slot, 0);
}

void CNode::AddAction(CAction* action) {
  if (action == nullptr) {
    return;
  }
  const int category = action->GetCategory();
  if (category == kActionCategoryInstant) {
    if (const auto* instant = dynamic_cast<const CExecAction*>(action)) {
      instant->Execute(*this);
    }
    return;
  }
  Slot slot;
  switch (category) {
    case kActionCategoryOpacity:
      slot = kOpacitySlot;
      break;
    case kActionCategoryZoom:
      slot = kZoomSlot;
      break;
    case kActionCategoryMotion:
      slot = kMoveSlot;
      break;
    case kActionCategoryRotate:
      slot = kRotateSlot;
      break;
    case kActionCategoryAppearance:
      slot = kEffectSlot;
      break;
    case kActionCategoryTempo:
      slot = kTempoSlot;
      break;
    default:
      return;
  }
  const auto* timed = dynamic_cast<const CTimedAction*>(action);
  if (timed == nullptr) {
    return;
  }
  // The slot owns a copy; the caller's object is neither kept nor changed here.
  std::unique_ptr<CTimedAction> running = timed->Copy();
  if (slot == kEffectSlot) {
    // An appearance action that does not apply leaves the running one alone.
    if (!running->Begin(*this)) {
      return;
    }
    StartInSlot(slot, std::move(running));
    return;
  }
  // The old action finishes before the new one begins, so Begin meets the node as Finish left it.
  // The effect branch above begins first, because there the result of Begin decides whether the
  // old action goes at all.
  StopSlot(slot);
  CTimedAction* started = running.get();
  slots_[slot] = std::move(running);
  started->Begin(*this);
  // Begin may have changed the slot itself; then this action is no longer the one to step.
  if (slots_[slot].get() == started) {
    StepSlot(slot, 0);
  }
}

void CNode::Update(std::uint32_t ms) {
  // Stepped first, so that a tempo changed by this step already counts in ScaleElapsed.
  // ScaleElapsed carries a fraction from call to call, so it must run just once per update.
  StepSlot(kTempoSlot, ms);
  const std::uint32_t own = ScaleElapsed(ms);
  GuardedWalk([own](CNodeBase* child) { child->Update(own); });
  UpdateActions(own);
}

void CNode::UpdateActions(std::uint32_t ms) {
  for (Slot slot : {kMoveSlot, kZoomSlot, kOpacitySlot, kRotateSlot, kEffectSlot}) {
    StepSlot(slot, ms);
  }
}

void CNode::Prepare(const CTransform2D& parentMatrix) {
  if (!HasChildren()) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  WalkByName([&childMatrix](CNodeBase* child) { child->Prepare(childMatrix); });
}

void CNode::PurgeRemoved() {
  DeleteRemoved();
  GuardedWalk([](CNodeBase* child) { child->PurgeRemoved(); });
}

void CNode::StopAllActions() {
  for (Slot slot : {kMoveSlot, kZoomSlot, kOpacitySlot, kRotateSlot, kEffectSlot, kTempoSlot}) {
    StopSlot(slot);
  }
  SetLive(false);
  SetSuspended(false);
  RemoveAllChildren();
  DeleteRemoved();
}

void CNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
}

void CNode::GetLocalRect(CRect* rect) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetSize(&width, &height);
  *rect = CRect{0, 0, width, height};
}

CTimedAction* CNode::GetRunningAction(std::int32_t kind) const {
  // Kinds and slots are numbered differently (Move is kind 2 but slot 1), so a kind cannot serve
  // as an index.
  switch (kind) {
    case kChannelMove:
      return slots_[kMoveSlot].get();
    case kChannelZoom:
      return slots_[kZoomSlot].get();
    case kChannelRotate:
      return slots_[kRotateSlot].get();
    case kChannelOpacity:
      return slots_[kOpacitySlot].get();
    case kChannelEffect:
      return slots_[kEffectSlot].get();
    case kChannelTempo:
      return slots_[kTempoSlot].get();
    default:
      return nullptr;
  }
}

bool CNode::IsActing(std::int32_t kind) {
  if (kind == kChannelAll) {
    for (Slot slot : {kMoveSlot, kZoomSlot, kRotateSlot, kOpacitySlot, kTempoSlot, kEffectSlot}) {
      if (slots_[slot] != nullptr && slots_[slot]->IsRunning()) {
        return true;
      }
    }
    return false;
  }
  const CTimedAction* action = GetRunningAction(kind);
  return action != nullptr && action->IsRunning();
}

bool CNode::TestActionFlag(std::int32_t kind) {
  if (kind == kChannelAll) {
    for (Slot slot : {kMoveSlot, kZoomSlot, kRotateSlot, kOpacitySlot, kTempoSlot, kEffectSlot}) {
      if (slots_[slot] != nullptr && slots_[slot]->IsInProgress()) {
        return true;
      }
    }
    return false;
  }
  const CTimedAction* action = GetRunningAction(kind);
  return action != nullptr && action->IsInProgress();
}

std::uint32_t CNode::GetRestActionTime(std::int32_t kind) {
  if (kind == kChannelAll) {
    // The slots run side by side, so the longest one counts: 300 and 1200 left give 1200.
    std::uint32_t rest = 0;
    for (const std::unique_ptr<CTimedAction>& action : slots_) {
      if (action != nullptr) {
        rest = std::max(rest, action->GetRestTime());
      }
    }
    return rest;
  }
  const CTimedAction* action = GetRunningAction(kind);
  return action != nullptr ? action->GetRestTime() : 0;
}

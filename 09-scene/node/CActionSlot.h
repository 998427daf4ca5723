#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CDrawEffectAction.h"
#include "09-scene/tasks/CTimedAction.h"

// One extra running-action slot of a drawing node (its colour tween, its draw effect). The slot owns the running
// copy; whatever ends it (its end, a newer action, a stop) calls its Finish before deleting it. Both slots count for
// the wait kinds "All" and "Effect".
template <class T>
class CActionSlot {
 public:
  T* Get() const { return action_.get(); }
  explicit operator bool() const { return action_ != nullptr; }

  // Finishes and deletes the running action.
  void Stop(CNodeBase& node) {
    // Out of the slot first: finishing runs code that may hand the node new actions.
    std::unique_ptr<T> action = std::move(action_);
    if (action != nullptr) {
      // The node draws without it from now on (a draw effect may also have widened its area).
      node.SetChanged();
      action->Finish(node);
    }
  }

  bool IsActing(std::int32_t kind) const { return Counts(kind) && action_ != nullptr && action_->IsRunning(); }
  bool TestFlag(std::int32_t kind) const { return Counts(kind) && action_ != nullptr && action_->IsInProgress(); }
  std::uint32_t GetRestTime(std::int32_t kind) const {
    return Counts(kind) && action_ != nullptr ? action_->GetRestTime() : 0;
  }

 protected:
  static bool Counts(std::int32_t kind) { return kind == kChannelAll || kind == kChannelEffect; }

  // The running action replaces the slot's and is bound to the node.
  T* Start(std::unique_ptr<T> running, CNodeBase& node) {
    Stop(node);
    T* started = running.get();
    action_ = std::move(running);
    started->Begin(node);
    return started;
  }

  std::unique_ptr<T> action_;
};

// The colour tween (category 9): it reads and writes the node's colour through the node's colour interface.
class CColorTweenSlot : public CActionSlot<CTimedAction> {
 public:
  // A running copy of the action replaces the running tween and starts; one that is complete at once ends here.
  void Take(const CTimedAction& action, CNodeBase& node) {
    CTimedAction* started = Start(action.Copy(), node);
    node.SetChanged();
    if (action_.get() == started && !started->IsRunning()) {
      Stop(node);
    }
  }
  // Steps the tween; colour is the node's colour field, compared before and after to mark the node changed.
  void Advance(CNodeBase& node, std::uint32_t ms, const std::uint32_t& colour) {
    CTimedAction* action = action_.get();
    if (action == nullptr) {
      return;
    }
    const std::uint32_t before = colour;
    action->Step(node, ms);
    if (colour != before) {
      node.SetChanged();
    }
    if (action_.get() == action && !action->IsRunning()) {
      Stop(node);
    }
  }
};

// The draw effect (category 3): blur, warps and transitions that take over a node's drawing.
class CDrawEffectSlot : public CActionSlot<CDrawEffectAction> {
 public:
  void Take(const CDrawEffectAction& action, CNodeBase& node) {
    std::unique_ptr<CTimedAction> copy = action.Copy();
    std::unique_ptr<CDrawEffectAction> running(dynamic_cast<CDrawEffectAction*>(copy.get()));
    if (running == nullptr) {
      return;
    }
    copy.release();
    Start(std::move(running), node);
    node.SetChanged();
  }
  // Before drawing: the effect receives the node's paint matrix.
  void Prepare(CNodeBase& node, const CTransform2D& parentMatrix) {
    if (action_ != nullptr) {
      action_->Prepare(node.PaintMatrix(parentMatrix));
    }
  }
  // The node's picture changed: the effect makes again what it keeps of it.
  void Invalidate() {
    if (action_ != nullptr) {
      action_->Invalidate();
    }
  }
  // Steps the effect; it leaves once it reports that it is done.
  void Advance(CNodeBase& node, std::uint32_t ms) {
    CDrawEffectAction* action = action_.get();
    if (action == nullptr) {
      return;
    }
    action->Step(node, ms);
    if (action_.get() == action && action->IsDone()) {
      Stop(node);
    }
  }
};

#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CTimedAction.h"

class CAction;
class CNodeBase;

// The one value tween, one linked-value tween and one delayed resume a tween target keeps (type codes 50010,
// 50011, 50012). A new one replaces the held one of its kind (which finishes first); each is stepped with the
// node's frame time and dropped at its end.
class CNodeTweenSlots {
 public:
  CNodeTweenSlots();
  ~CNodeTweenSlots();
  CNodeTweenSlots(const CNodeTweenSlots&) = delete;
  CNodeTweenSlots& operator=(const CNodeTweenSlots&) = delete;

  // Takes a running copy of a tween action and steps it with 0 at once; false for any other action.
  bool Take(const CAction& action, CNodeBase& node);
  // The two value tweens; each finishes and is dropped once its time is over.
  void StepTweens(std::uint32_t ms, CNodeBase& node);
  // The delayed resume; dropped once it fired.
  void StepTrigger(std::uint32_t ms, CNodeBase& node);
  // The value tweens finish; everything is dropped.
  void Clear(CNodeBase& node);

  CTimedAction* GetValueTween() const { return slots_[kValue].get(); }
  CTimedAction* GetTrigger() const { return slots_[kTrigger].get(); }
  // Drops the delayed resume without letting it fire.
  void DropTrigger() { slots_[kTrigger].reset(); }

 private:
  enum Slot { kValue, kLinked, kTrigger, kSlotCount };

  void Step(Slot slot, std::uint32_t ms, CNodeBase& node);
  void Stop(Slot slot, CNodeBase& node);

  std::unique_ptr<CTimedAction> slots_[kSlotCount];
};

#pragma once

#include <cstdint>
#include <memory>

#include "05-script/CScriptContext.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/tasks/CAction.h"

// A timed action (categories 3 to 10 and 12 to 14, and the screen-layer actions of 15). The statement's action is
// never run itself: every node it reaches makes its own running copy (Copy), keeps it in the slot of the action's
// category, binds it (Begin) and steps it every frame until it stops running; the copy is then finished and deleted.
class CTimedAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return Copy(); }

  // Called exactly once on a running copy as it leaves its slot (its end, its replacement by a newer action of the
  // slot, or a stop): tells the node's owner host that an action of the channel ended on the node, so that a
  // script waiting for it wakes up. Nothing is rolled back.
  virtual void Finish(CNodeBase& node) {
    if (CScriptContext* host = node.GetOwnerHost()) {
      host->OnActionFinished(&node, GetChannel());
    }
  }
  virtual int GetChannel() const = 0;
  // Binds the copy to the node, reads its start values and computes the end values. An appearance action answers
  // false when it does not apply; the others answer true.
  virtual bool Begin(CNodeBase& node) = 0;
  // Advances by ms (clamped to the total) and writes the eased value into the node.
  virtual void Step(CNodeBase& node, std::uint32_t ms) = 0;
  // elapsed < total
  virtual bool IsRunning() const = 0;
  // 0 < elapsed < total
  virtual bool IsInProgress() const = 0;
  // A new running copy.
  virtual std::unique_ptr<CTimedAction> Copy() const = 0;
  // total - elapsed, 0 once over; kEndlessRestTime for an action without end.
  virtual std::uint32_t GetRestTime() const = 0;
};

#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CAction.h"

class CNodeBase;
class CScriptContext;

// A waiting statement (category 24). The statement itself is never started: the context that meets it installs a
// copy as its waiter, starts it, steps it every frame and cancels and deletes it when the wait ends. A waiter holds
// its context by adding time to the program counter's wait counter, or by clearing the context's active flag until
// it sets it again.
class CWaitingAction : public CAction {
 public:
  // The rest time of a wait whose end depends on events rather than time.
  static constexpr std::uint32_t kEndless = 0xFFFFFFFFu;

  int GetCategory() const override { return kActionCategoryWait; }

  virtual void Start(CScriptContext& context) = 0;
  // The context removes the waiter.
  virtual void Cancel() = 0;
  virtual void Step(std::uint32_t ms) = 0;
  // A timed action of that channel ended on a node of the context.
  virtual void OnActionFinished(CNodeBase* node, int channel) = 0;
  virtual std::uint32_t GetRestTime() const = 0;
  virtual std::unique_ptr<CWaitingAction> Copy() const = 0;
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CNodeBase;
class CScriptContext;
class CWaitingAction;

// The one waiting statement a script context holds (the stage, a script thread): installed when a wait statement
// runs, stepped with the context's time, told when a node's timed action ends, and ended when the wait is over or
// the context drops it. A waiter may end itself from inside one of its own calls; it then lives on until that call
// has returned.
class CWaiterSlot {
 public:
  CWaiterSlot();
  ~CWaiterSlot();
  CWaiterSlot(const CWaiterSlot&) = delete;
  CWaiterSlot& operator=(const CWaiterSlot&) = delete;

  // Ends the present waiter, then installs a running copy of the wait statement and starts it with the context.
  void Install(const CWaitingAction& wait, CScriptContext& context);
  // The waiter's end (its Cancel), then it is dropped; nothing without one.
  void End();
  void Step(std::uint32_t ms);
  void OnActionFinished(CNodeBase* node, int channel);

  CWaitingAction* Get() const { return waiter_.get(); }

 private:
  class CCall;

  std::unique_ptr<CWaitingAction> waiter_;
  // Waiters ended while one of their own calls runs.
  std::vector<std::unique_ptr<CWaitingAction>> ended_;
  int callDepth_ = 0;
};

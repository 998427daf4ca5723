/*
 * Keeps a waiter alive while a call into the slot is on the stack: End parks it in ended_, and the
 * outermost call frees the parked ones on its way out.
 */
#include "09-scene/threads/CWaiterSlot.h"

#include "09-scene/tasks/CWaitingAction.h"

// Counts a call into the waiter, so that a waiter that ends itself from inside the call outlives the call.
class CWaiterSlot::CCall {
 public:
  explicit CCall(CWaiterSlot& slot) : slot_(slot) { ++slot_.callDepth_; }
  ~CCall() {
    if (--slot_.callDepth_ == 0) {
      slot_.ended_.clear();
    }
  }
  CCall(const CCall&) = delete;
  CCall& operator=(const CCall&) = delete;

 private:
  CWaiterSlot& slot_;
};

CWaiterSlot::CWaiterSlot() = default;

CWaiterSlot::~CWaiterSlot() = default;

void CWaiterSlot::Install(const CWaitingAction& wait, CScriptContext& context) {
  End();
  waiter_ = wait.Copy();
  CCall call(*this);
  waiter_->Start(context);
}

void CWaiterSlot::End() {
  if (waiter_ == nullptr) {
    return;
  }
  // Emptying waiter_ first makes an End called from inside Cancel find nothing, so Cancel is not
  // run twice.
  std::unique_ptr<CWaitingAction> waiter = std::move(waiter_);
  {
    CCall call(*this);
    waiter->Cancel();
  }
  // The count for Cancel is already gone here, so above 0 means an outer call is still running.
  if (callDepth_ > 0) {
    ended_.push_back(std::move(waiter));
  }
}

void CWaiterSlot::Step(std::uint32_t ms) {
  if (waiter_ != nullptr) {
    CCall call(*this);
    waiter_->Step(ms);
  }
}

void CWaiterSlot::OnActionFinished(CNodeBase* node, int channel) {
  if (waiter_ != nullptr) {
    CCall call(*this);
    waiter_->OnActionFinished(node, channel);
  }
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/tasks/CWaitingAction.h"

// `WaitThread`: until no named script thread of the context whose name matches the pattern runs any more;
// anonymous threads never hold it.
class CWaitThreadAction final : public CWaitingAction {
 public:
  explicit CWaitThreadAction(std::string pattern) : pattern_(std::move(pattern)) {}

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionWaitThread; }
  std::string DescribeFields() const override { return "\"" + pattern_ + "\""; }
  void Start(CScriptContext& context) override;
  void Cancel() override {}
  void Step(std::uint32_t ms) override;
  void OnActionFinished(CNodeBase*, int) override { finished_ = true; }
  std::uint32_t GetRestTime() const override;
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CWaitThreadAction>(*this); }

 private:
  CScriptContext* context_ = nullptr;
  std::string pattern_;
  bool finished_ = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CWaitingAction.h"

// `WaitDecor`: until no node the target selects runs a timed action of the kind (1 any channel).
class CWaitDecorAction final : public CWaitingAction {
 public:
  CWaitDecorAction(CScriptValue target, std::int32_t kind) : target_(std::move(target)), kind_(kind) {}

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionWaitDecor; }
  std::string DescribeFields() const override { return target_.ToDebugString() + " " + std::to_string(kind_); }
  void Start(CScriptContext& context) override;
  void Cancel() override {}
  void Step(std::uint32_t ms) override;
  void OnActionFinished(CNodeBase* node, int channel) override;
  std::uint32_t GetRestTime() const override;
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CWaitDecorAction>(*this); }
  // The node condition counts as met, whatever action kind it waits for (all typing finished at once).
  void MarkFinished() { finished_ = true; }

 private:
  CScriptValue target_;
  std::int32_t kind_;
  CScriptContext* context_ = nullptr;
  bool finished_ = false;
};

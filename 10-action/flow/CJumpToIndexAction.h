#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CFlowAction.h"

class CScriptContext;

// A jump inside the running label, absolute or relative. While a statement runs the program counter already points
// at the statement after it, so a relative jump of n continues n statements after that one.
class CJumpToIndexAction final : public CFlowAction {
 public:
  CJumpToIndexAction(std::int32_t jump, bool relative) : jump_(jump), relative_(relative) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CJumpToIndexAction>(*this); }
  int GetTypeCode() const override { return kActionGoto; }
  void Execute(CHandlerRef& position) const override;
  std::string DescribeFields() const override;
  // The same jump on an index the caller holds (a function run to its end).
  void ComputeJump(CScriptContext& context, std::int32_t& index) const;

 private:
  std::int32_t jump_;
  bool relative_;
};

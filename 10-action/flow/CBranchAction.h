#pragma once

#include <cstdint>
#include <memory>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// The test of `if`, `while`, `do` and `for`: when the bool condition is false, execution skips the offset's count of
// statements; when it is true it goes on with the next one.
class CBranchAction final : public CScriptStatementAction {
 public:
  CBranchAction(CScriptExpr condition, std::int16_t offset) : condition_(std::move(condition)), offset_(offset) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CBranchAction>(*this); }
  int GetTypeCode() const override { return kActionBranch; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return condition_.ToString() + " " + std::to_string(offset_); }
  // The same on an index the caller holds; there a condition that is empty or not bool is a syntax error.
  void ComputeJump(CScriptContext& context, std::int32_t& index) const;

  std::int16_t GetOffset() const { return offset_; }

 private:
  // Whether the branch is taken (the condition is false); the two failures at the given lines of the file.
  bool IsFalse(CScriptContext& context, bool sintax) const;

  CScriptExpr condition_;
  std::int16_t offset_;
};

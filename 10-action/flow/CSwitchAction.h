#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "05-script/CScriptExpr.h"
#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `switch`: the selector's value picks the offset of the first case (in insertion order) whose value equals it,
// else the default offset, and execution skips that many statements.
class CSwitchAction final : public CScriptStatementAction {
 public:
  explicit CSwitchAction(CScriptExpr selector) : selector_(std::move(selector)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSwitchAction>(*this); }
  int GetTypeCode() const override { return kActionSwitch; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override;
  // The same on an index the caller holds.
  void ComputeJump(CScriptContext& context, std::int32_t& index) const;

  void AddCase(const CScriptValue& value, std::int32_t offset) { cases_.emplace_back(value, offset); }
  void SetDefaultOffset(std::int32_t offset) { defaultOffset_ = offset; }

 private:
  std::int32_t ChooseOffset(CScriptContext& context) const;

  CScriptExpr selector_;
  std::vector<std::pair<CScriptValue, std::int32_t>> cases_;
  std::int32_t defaultOffset_ = -1;
};

#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CScriptStatementAction.h"

// Opens and closes the scopes of block-scope variables on the context's variable table.
class CScopeAction final : public CScriptStatementAction {
 public:
  enum Operation : std::int32_t {
    kOpenCall = 1,     // a call level: the start of every label and function
    kCloseCall = 2,    // the call level with all its blocks: the end of a label, `return`
    kOpenBlock = 3,    // a block of the given level in the innermost call level
    kCloseBlocks = 4,  // the innermost blocks while their level is at least the given one
  };

  CScopeAction(std::int32_t operation, std::int32_t level) : operation_(operation), level_(level) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CScopeAction>(*this); }
  int GetTypeCode() const override { return kActionScope; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return std::to_string(operation_) + " " + std::to_string(level_); }

  std::int32_t GetLevel() const { return level_; }

 private:
  std::int32_t operation_;
  std::int32_t level_;
};

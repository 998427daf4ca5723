#pragma once

#include <memory>
#include <string>

#include "09-scene/tasks/CAction.h"

// A placeholder the compiler leaves for `break` ("break"), `continue` ("continue") and the closing of the blocks
// they leave ("pop"); the enclosing loop or switch replaces it by a real jump or scope statement. It never runs.
class CLoopJumpAction final : public CAction {
 public:
  explicit CLoopJumpAction(std::string name) : name_(std::move(name)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CLoopJumpAction>(*this); }
  int GetCategory() const override { return kActionCategoryLoopJump; }
  int GetTypeCode() const override { return kActionLoopJump; }
  std::string DescribeFields() const override { return name_; }
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};

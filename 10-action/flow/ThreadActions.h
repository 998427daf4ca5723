#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// `ThreadCreate`: a script thread owned by the executing context runs the label the call names, in the script the
// path names (the prefix put before it), or in the owner's current script when the path is empty. A named thread
// replaces a running thread of the same name.
class CThreadCreateAction final : public CScriptStatementAction {
 public:
  CThreadCreateAction(std::string name, CScriptExpr call, CScriptExpr path, std::string prefix = std::string())
      : name_(std::move(name)), call_(std::move(call)), path_(std::move(path)), prefix_(std::move(prefix)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CThreadCreateAction>(*this); }
  int GetTypeCode() const override { return kActionThreadCreate; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override;

 private:
  std::string name_;
  CScriptExpr call_;
  CScriptExpr path_;
  std::string prefix_;
};

// `ThreadDelete`: the threads named in a comma list (exact names; "*" every named thread) are stopped and removed.
class CThreadDeleteAction final : public CScriptStatementAction {
 public:
  explicit CThreadDeleteAction(std::string name) : name_(std::move(name)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CThreadDeleteAction>(*this); }
  int GetTypeCode() const override { return kActionThreadDelete; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return "\"" + name_ + "\""; }

 private:
  std::string name_;
};

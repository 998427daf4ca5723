#pragma once

#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCall.h"
#include "05-script/CScriptExpr.h"
#include "09-scene/tasks/CScriptStatementAction.h"

class CScriptCommand;

// The command a label call names: either a call record written as `Name(arg = expr, ...)` or an expression whose
// value is a command. Evaluating it gives the label name and the argument values.
class CLabelCallTarget {
 public:
  explicit CLabelCallTarget(CScriptCall call) : call_(std::move(call)), isRecord_(true) {}
  // Taken by move: the far calls of adventure pages are built by the thousand.
  explicit CLabelCallTarget(CScriptExpr&& command) : command_(std::move(command)) {}

  // The command the context calls; a value that is not a command is the internal error of that file and line.
  void Evaluate(CScriptContext& context, CScriptCommand& out, int fileId, int line) const;
  std::string ToSource() const { return isRecord_ ? call_.ToSource() : command_.ToString(); }

 private:
  CScriptCall call_;
  CScriptExpr command_;
  bool isRecord_ = false;
};

// `call`: the label of the current file, run with a copy of the caller's frame.
class CCallAction final : public CScriptStatementAction {
 public:
  explicit CCallAction(CLabelCallTarget target) : target_(std::move(target)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CCallAction>(*this); }
  int GetTypeCode() const override { return kActionCall; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return target_.ToSource(); }
  const CLabelCallTarget& GetTarget() const { return target_; }

 private:
  CLabelCallTarget target_;
};

// `global_call`: the label at file scope of the script that holds the current position.
class CGlobalCallAction final : public CScriptStatementAction {
 public:
  explicit CGlobalCallAction(CScriptExpr command) : target_(std::move(command)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CGlobalCallAction>(*this); }
  int GetTypeCode() const override { return kActionGlobalCall; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override { return target_.ToSource(); }
  const CLabelCallTarget& GetTarget() const { return target_; }

 private:
  CLabelCallTarget target_;
};

// `far_call`: the label at file scope of another script file. The path is either fixed when compiling or an
// expression whose string is put after the prefix (the compiler's folder for paths).
class CFarCallAction final : public CScriptStatementAction {
 public:
  CFarCallAction(CPath path, CScriptCall call) : target_(std::move(call)), path_(std::move(path)) {}
  CFarCallAction(CScriptExpr&& command, const CScriptExpr& pathExpression, std::string prefix)
      : target_(std::move(command)), pathExpression_(pathExpression), prefix_(std::move(prefix)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CFarCallAction>(*this); }
  int GetTypeCode() const override { return kActionFarCall; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override;
  const CLabelCallTarget& GetTarget() const { return target_; }
  const CPath& GetPath() const { return path_; }

 private:
  CLabelCallTarget target_;
  CPath path_;
  CScriptExpr pathExpression_;
  std::string prefix_;
};

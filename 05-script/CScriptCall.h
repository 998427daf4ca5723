#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "05-script/CExprNode.h"
#include "05-script/CScriptExpr.h"

class CScriptCommand;
class CScriptContext;

// One named argument of a call template: a name and an expression (shared with every copy of the template).
class CScriptCallArg {
 public:
  CScriptCallArg(std::string name, CScriptExpr expression)
      : name_(std::move(name)), expression_(std::move(expression)) {}

  const std::string& GetName() const { return name_; }
  const CScriptType& GetType() const { return expression_.GetResultType(); }
  const CScriptExpr& GetExpression() const { return expression_; }

 private:
  std::string name_;
  CScriptExpr expression_;
};

// A label call in compiled form ("call", "ready", "ThreadCreate" and the like): the label name and named
// arguments whose values are expressions, in the order written. Running the statement evaluates it into a command
// with plain values.
class CScriptCall {
 public:
  CScriptCall() = default;
  explicit CScriptCall(std::string name) : name_(std::move(name)) {}
  // The command's name, and each argument value as a literal expression, in the command's order.
  explicit CScriptCall(const CScriptCommand& command);

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetArgCount() const { return static_cast<int>(args_.size()); }
  // The argument at the index, or null outside 0..count-1.
  const CScriptCallArg* GetArgAt(int index) const;
  // The first argument of that name, or null.
  const CScriptCallArg* FindArg(std::string_view name) const;

  void AddArg(std::string name, CScriptExpr expression);
  // An argument whose expression is a literal of the value.
  void AddValueArg(std::string name, const CScriptValue& value);

  // Out becomes a command of this name with every argument evaluated in order in the context. An argument that
  // gives no value is an internal error.
  void Evaluate(CScriptContext& context, CScriptCommand& out) const;

  // A command-literal node of the same name whose arguments share this template's expressions, so that the
  // template can be evaluated as an expression whose value is a command.
  CExprNodePtr MakeNode() const;

  // "@name(a=source, b=source)".
  std::string ToSource() const;

 private:
  std::string name_;
  std::vector<CScriptCallArg> args_;
};

#pragma once

#include <map>
#include <string>
#include <vector>

#include "05-script/CCallRecord.h"
#include "05-script/CExprNode.h"
#include "05-script/CScriptExpr.h"

// The expression nodes that build and make calls.

// name(arguments), qualifier::name(arguments): a script or built-in function called through the environment.
class CExprCallNode final : public CExprNode {
 public:
  CExprCallNode(std::string name, std::string qualifier);

  void AddArgument(CExprNodePtr argument);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override { return false; }
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Call; }

 private:
  CQualifiedName name_;
  std::vector<CExprNodePtr> args_;
};

// @Name(a = expression, ...): a command value. The arguments are kept, and evaluated, in byte-wise name order.
class CExprCommandNode final : public CExprNode {
 public:
  explicit CExprCommandNode(std::string name);

  // False when the name is already taken (the node then keeps its first argument of that name).
  bool AddArgument(const std::string& name, CExprNodePtr value);
  bool HasArgument(const std::string& name) const { return args_.count(name) != 0; }

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Command; }

 private:
  std::string name_;
  std::map<std::string, CExprNodePtr> args_;
};

// A compiled expression used as a node of another tree: every operation goes to the expression's own tree, which
// the two share.
class CExprHandleNode final : public CExprNode {
 public:
  explicit CExprHandleNode(CScriptExpr expression);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Handle; }
  void PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const override { Root().PreparePlace(env, keys); }
  CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const override {
    return Root().FindPlace(env, keys);
  }

 private:
  const CExprNode& Root() const;

  CScriptExpr expression_;
};

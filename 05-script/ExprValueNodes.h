#pragma once

#include <vector>

#include "05-script/CExprNode.h"
#include "05-script/CScriptValue.h"

// A literal value; its source text is the value's debug text.
class CExprValueNode final : public CExprNode {
 public:
  explicit CExprValueNode(CScriptValue value) : value_(std::move(value)) {}

  const CScriptValue& GetValue() const { return value_; }
  // The value moved out of a tree that is not kept (a constant read while compiling).
  CScriptValue TakeValue() { return std::move(value_); }

  void ToSource(std::string& out) const override { out += value_.ToDebugString(); }
  CScriptType GetResultType(CExprEnvironment&) const override { return value_.GetType(); }
  bool IsConstant() const override { return true; }
  bool HasSideEffects(CExprEnvironment&) const override { return false; }
  CScriptVariable Evaluate(CExprEnvironment&) const override { return MakeTemporary(value_); }
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Value; }

 private:
  CScriptValue value_;
};

// "{a, b, ...}": a new vector of the element values. Its static type is a vector of the elements' one common type,
// or of variant when they differ or there are none.
class CExprListNode final : public CExprNode {
 public:
  CExprListNode() = default;

  void AddElement(CExprNodePtr element);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::List; }

 private:
  std::vector<CExprNodePtr> elements_;
};

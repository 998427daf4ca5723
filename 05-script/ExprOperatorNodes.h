#pragma once

#include "05-script/CExprNode.h"
#include "05-script/ScriptOperators.h"

// The operator nodes of the expression tree. Their results are temporaries: a unary or two-operand result never
// names a storage place, so its static type carries no reference flag.

// "+x", "-x", "!x".
class CExprUnaryNode final : public CExprNode {
 public:
  CExprUnaryNode(UnaryOperator code, CExprNodePtr operand);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Unary; }

 private:
  UnaryOperator code_;
  CExprNodePtr operand_;
};

// "++x", "--x", "x++", "x--" on a storage place of a numeric kind.
class CExprIncrementNode final : public CExprNode {
 public:
  CExprIncrementNode(IncrementOperator code, CExprNodePtr operand);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Increment; }

 private:
  IncrementOperator code_;
  CExprNodePtr operand_;
};

// "=", "+=", "-=", "*=", "/=" into a storage place; the result is the stored value after the change.
class CExprAssignNode final : public CExprNode {
 public:
  CExprAssignNode(AssignOperator code, CExprNodePtr target, CExprNodePtr value);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Assign; }

 private:
  AssignOperator code_;
  CExprNodePtr target_;
  CExprNodePtr value_;
};

// The two-operand operators. Both operands are always evaluated, the logical ones included.
//
// A flat chain such as a + b + c + ... is a tree whose binary nodes hang down the left operands; every operation
// walks such a chain in a loop (down the left operands, back up through the links the nodes keep to the node
// above), so a chain of any length costs one level of depth, not one per operator.
class CExprBinaryNode final : public CExprNode {
 public:
  CExprBinaryNode(BinaryOperator code, CExprNodePtr left, CExprNodePtr right);
  ~CExprBinaryNode() override;

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Binary; }

 private:
  // The left operand when it is a binary node: the next node down the chain.
  const CExprBinaryNode* Below() const;
  // The lowest node of the chain that starts here.
  const CExprBinaryNode* Bottom() const;
  // Whether the node's own source text can be written: both operands present, a known operator.
  bool IsWritable() const;
  // This node's step of the chain: its right operand taken into the left side's type or value.
  CScriptType TypeWithRight(CExprEnvironment& env, const CScriptType& left) const;
  CScriptValue ValueWithRight(CExprEnvironment& env, const CScriptValue& left) const;

  BinaryOperator code_;
  CExprNodePtr left_;
  CExprNodePtr right_;
  // The node whose left operand this one is, when that is a binary node (the chain's next node up).
  const CExprBinaryNode* above_ = nullptr;
};

// "c ? a : b": only the chosen branch runs, and its result passes through unchanged, so a conditional over two
// storage places is itself one.
class CExprConditionalNode final : public CExprNode {
 public:
  CExprConditionalNode(CExprNodePtr condition, CExprNodePtr thenPart, CExprNodePtr elsePart);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override { return false; }
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Conditional; }
  void PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const override;
  CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const override;

 private:
  // The branch the condition chooses.
  const CExprNode& EvaluateBranch(CExprEnvironment& env) const;

  CExprNodePtr condition_;
  CExprNodePtr then_;
  CExprNodePtr else_;
};

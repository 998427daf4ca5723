#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "05-script/CCallRecord.h"
#include "05-script/CExprNode.h"

// The nodes that name storage places and call methods on them.

// "$name", "$qualifier::name": a variable found through the environment's variable scope.
class CExprVariableNode final : public CExprNode {
 public:
  CExprVariableNode(std::string name, std::string qualifier);

  const CQualifiedName& GetName() const { return name_; }

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override { return false; }
  bool HasSideEffects(CExprEnvironment&) const override { return false; }
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Variable; }
  void PreparePlace(CExprEnvironment&, CPlaceKeys&) const override {}
  CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys&) const override { return Evaluate(env); }

 private:
  CQualifiedName name_;
};

// object[index] on a vector; lists, sets and maps cannot be indexed. An element of a stored vector is itself a
// storage place.
class CExprIndexNode final : public CExprNode {
 public:
  CExprIndexNode(CExprNodePtr object, CExprNodePtr index);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override { return false; }
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Index; }
  void PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const override;
  CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const override;

 private:
  std::int32_t EvaluateIndex(CExprEnvironment& env) const;
  // The element at the index of the object's vector: a reference into a stored vector, else a temporary copy.
  CScriptVariable ElementOf(CScriptVariable&& object, std::int32_t index) const;

  CExprNodePtr object_;
  CExprNodePtr index_;
};

// object.name: a declared member of a stored struct value.
class CExprMemberNode final : public CExprNode {
 public:
  CExprMemberNode(CExprNodePtr object, std::string name);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override;
  bool HasSideEffects(CExprEnvironment& env) const override;
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Member; }
  void PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const override;
  CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const override;

 private:
  // The named member of the struct the object names.
  CScriptVariable MemberOf(CExprEnvironment& env, const CScriptVariable& object) const;

  CExprNodePtr object_;
  std::string name_;
};

// object.name(arguments) on a stored command, struct, decor or container value.
class CExprMethodNode final : public CExprNode {
 public:
  CExprMethodNode(CExprNodePtr object, std::string name);

  void AddArgument(CExprNodePtr argument);

  void ToSource(std::string& out) const override;
  CScriptType GetResultType(CExprEnvironment& env) const override;
  bool IsConstant() const override { return false; }
  bool HasSideEffects(CExprEnvironment&) const override { return true; }
  CScriptVariable Evaluate(CExprEnvironment& env) const override;
  ExprNodeKind GetNodeKind() const override { return ExprNodeKind::Method; }

 private:
  CExprNodePtr object_;
  std::string name_;
  std::vector<CExprNodePtr> args_;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "05-script/CScriptType.h"
#include "05-script/CScriptVariable.h"

class CExprEnvironment;

// What evaluating a storage place ran, kept so that the place can be found again without running anything: the
// index values and branch choices along the path in evaluation order, and the result of the node the path starts
// from when that node names no place of its own.
class CPlaceKeys {
 public:
  void Push(std::int32_t key) { keys_.push_back(key); }
  // The keys in the order they were pushed.
  std::int32_t Next() { return keys_.at(next_++); }
  void SetStart(CScriptVariable start) { start_ = std::move(start); }
  CScriptVariable TakeStart() { return std::move(start_); }

 private:
  std::vector<std::int32_t> keys_;
  std::size_t next_ = 0;
  CScriptVariable start_;
};

// Node kinds of the expression tree, as GetNodeKind reports them.
enum class ExprNodeKind : std::int32_t {
  Value = 1,
  Variable = 2,
  Index = 3,
  Call = 4,
  Command = 5,
  List = 6,
  Member = 7,
  Method = 8,
  Increment = 9,
  Unary = 10,
  Assign = 11,
  Binary = 12,
  Conditional = 13,
  Handle = 14,
};

// One node of a parsed expression. A node owns its operand nodes. A tree is typed once against an environment
// (GetResultType), which rejects operands of the wrong kinds before anything runs, and is never changed afterwards.
//
// The static type of an expression that names a storage place (a variable, a struct member, an element of a
// stored vector) carries the reference flag; evaluating it gives a CScriptVariable that refers to the stored value,
// which is how assignments, increments and method calls reach it. Operator nodes give temporaries.
//
// Type errors are CException_Operate or CException_Variant with empty messages, raised while typing or running.
class CExprNode {
 public:
  CExprNode(const CExprNode&) = delete;
  CExprNode& operator=(const CExprNode&) = delete;
  virtual ~CExprNode() = default;

  // Appends the source text of the subtree: parentheses around every operator, no blanks.
  virtual void ToSource(std::string& out) const = 0;
  std::string GetSourceText() const;
  virtual CScriptType GetResultType(CExprEnvironment& env) const = 0;
  // The value depends on no variable, call or side effect, so it may be computed once at compile time.
  virtual bool IsConstant() const = 0;
  virtual bool HasSideEffects(CExprEnvironment& env) const = 0;
  virtual CScriptVariable Evaluate(CExprEnvironment& env) const = 0;
  virtual ExprNodeKind GetNodeKind() const = 0;

  // Evaluate in two steps, for a target or an object whose place is used only after further operands have run
  // (the value of an assignment, the arguments of a method call), which could remove or move the element or member
  // it names: PreparePlace runs everything Evaluate runs, in the same order, and keeps what it gave; FindPlace then
  // finds the place again from those keys, running nothing, and throws CException_Operate when it is gone. A node
  // that names no place keeps its own result, as a temporary.
  virtual void PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const;
  virtual CScriptVariable FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const;

  // Operator levels between this node and its deepest leaf (a leaf is 0). The parser bounds it, so typing,
  // printing, evaluating and deleting a tree never recurse without limit.
  int GetDepth() const { return depth_; }

 protected:
  friend class CScriptExpr;

  CExprNode() = default;

  // Makes the node at least one level above the child.
  void Above(const CExprNode* child) {
    if (child != nullptr && child->depth_ + 1 > depth_) {
      depth_ = child->depth_ + 1;
    }
  }
  void SetDepth(int depth) { depth_ = depth; }

 private:
  int depth_ = 0;
  // The handles (CScriptExpr) that share this node as their root; counted in the node so that sharing a tree
  // costs no allocation of its own.
  mutable std::atomic<std::int32_t> shares_{0};
};

using CExprNodePtr = std::unique_ptr<CExprNode>;

// The source text of a node that may be missing (empty then).
void AppendSource(std::string& out, const CExprNode* node);

// A temporary result: a value of its own, no storage place.
CScriptVariable MakeTemporary(CScriptValue value);
// The value a result stands for, as a value of the caller's own: the stored value copied, or the result's own
// value moved out.
CScriptValue TakeValue(CScriptVariable&& result);

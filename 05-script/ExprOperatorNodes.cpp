/*
 * Implements the unary, increment, assignment, two-operand and conditional nodes. Operator codes
 * start at 1 and pick a row from constant tables, so one code selects both the type rule and the
 * value function. Increment and assignment write through a reference found from their operand and
 * hand back a temporary. Binary nodes linked through their left operands form a chain, which is
 * walked in loops down left_ and back up above_, so stack use does not grow with its length. A
 * conditional can itself be a storage place and records the branch it chose, so assignment does
 * not test the condition twice.
 */
#include "05-script/ExprOperatorNodes.h"

#include <array>

#include "05-script/ExprNodeSupport.h"

namespace {

// Works on its own copy, so the caller's type keeps its reference flag.
CScriptType WithoutReference(CScriptType type) {
  type.SetReference(false);
  return type;
}

// A divisor that "/" refuses: int 0, float or percent 0.0.
bool IsZeroDivisor(const CScriptValue& value) {
  switch (value.GetKind()) {
    case kKindInt:
      return value.GetInt() == 0;
    case kKindFloat:
    case kKindPercent:
      return value.GetFloat() == 0.0;
    default:
      return false;
  }
}

// "(" left op right ")"; nothing when an operand is missing or the operator unknown.
void AppendOperation(std::string& out, const CExprNode* left, const char* op, const CExprNode* right) {
  if (left == nullptr || right == nullptr || *op == '\0') {
    return;
  }
  out += '(';
  left->ToSource(out);
  out += op;
  right->ToSource(out);
  out += ')';
}

// What each operator code does with types and with values, by code - 1.
template <class TypeRule, class ValueOp>
struct OperatorRule {
  TypeRule type;
  ValueOp value;
};

// The table row for an operator code, or the rejection. The reference points into a constant
// table, so callers may keep it.
template <class Code, class Rule, std::size_t N>
const Rule& RuleOf(const std::array<Rule, N>& rules, Code code) {
  // Code 0 wraps to the largest size_t, so the one comparison refuses both ends: with N = 3, codes
  // 1 to 3 give 0 to 2, while 0 and 4 are rejected.
  const auto index = static_cast<std::size_t>(code) - 1;
  if (index >= N) {
    RejectExpression();
  }
  return rules[index];
}

using UnaryRule = OperatorRule<CScriptType (*)(const CScriptType&), CScriptValue (*)(const CScriptValue&)>;
// Rows must stand in the order of the enumerators; a row moved alone would give an operator its
// neighbour's rule. The same holds for the tables below.
constexpr std::array<UnaryRule, 3> kUnaryRules = {{
    {&TypeOfNumericUnary, &OpPlus},
    {&TypeOfNumericUnary, &OpNegate},
    {&TypeOfNot, &OpNot},
}};

using IncrementOp = CScriptValue (*)(const CScriptType&, CScriptValue&);
// Value functions only: all four forms are typed by TypeOfNumericUnary in GetResultType.
constexpr std::array<IncrementOp, 4> kIncrementOps = {&OpPreIncrement, &OpPreDecrement, &OpPostIncrement,
                                                      &OpPostDecrement};

using AssignRule = OperatorRule<CScriptType (*)(const CScriptType&, const CScriptType&),
                                CScriptValue (*)(CScriptValue&, const CScriptType&, const CScriptValue&)>;
// The value functions change their first argument in place. The compound forms share their type
// rules with the plain operators, so += is typed like +.
constexpr std::array<AssignRule, 5> kAssignRules = {{
    {&TypeOfAssign, &OpAssign},
    {&TypeOfAdd, &OpAddAssign},
    {&TypeOfArithmetic, &OpSubtractAssign},
    {&TypeOfArithmetic, &OpMultiplyAssign},
    {&TypeOfArithmetic, &OpDivideAssign},
}};

using BinaryRule = OperatorRule<CScriptType (*)(const CScriptType&, const CScriptType&),
                                CScriptValue (*)(const CScriptValue&, const CScriptValue&)>;
// Value functions receive two finished values, so OpOr and OpAnd cannot skip the right operand: it
// has already run.
constexpr std::array<BinaryRule, 12> kBinaryRules = {{
    {&TypeOfAdd, &OpAdd},
    {&TypeOfArithmetic, &OpSubtract},
    {&TypeOfArithmetic, &OpMultiply},
    {&TypeOfArithmetic, &OpDivide},
    {&TypeOfEquality, &OpEqual},
    {&TypeOfEquality, &OpNotEqual},
    {&TypeOfOrder, &OpGreater},
    {&TypeOfOrder, &OpLess},
    {&TypeOfOrder, &OpGreaterEqual},
    {&TypeOfOrder, &OpLessEqual},
    {&TypeOfLogical, &OpOr},
    {&TypeOfLogical, &OpAnd},
}};

}  // namespace

// Unary ---------------------------------------------------------------------------------------------------------

CExprUnaryNode::CExprUnaryNode(UnaryOperator code, CExprNodePtr operand) : code_(code), operand_(std::move(operand)) {
  Above(operand_.get());
}

void CExprUnaryNode::ToSource(std::string& out) const {
  const char* op = OperatorText(code_);
  // Tested before the parenthesis is written, so an unknown operator leaves out untouched.
  if (operand_ == nullptr || *op == '\0') {
    return;
  }
  out += '(';
  out += op;
  operand_->ToSource(out);
  out += ')';
}

CScriptType CExprUnaryNode::GetResultType(CExprEnvironment& env) const {
  const UnaryRule& rule = RuleOf(kUnaryRules, code_);
  // The value is a temporary, so the type loses its reference flag; an increment or assignment
  // placed on top then rejects it.
  return WithoutReference(rule.type(RequireOperand(operand_).GetResultType(env)));
}

bool CExprUnaryNode::IsConstant() const { return operand_ != nullptr && operand_->IsConstant(); }

bool CExprUnaryNode::HasSideEffects(CExprEnvironment& env) const {
  return operand_ != nullptr && operand_->HasSideEffects(env);
}

CScriptVariable CExprUnaryNode::Evaluate(CExprEnvironment& env) const {
  const UnaryRule& rule = RuleOf(kUnaryRules, code_);
  // The operand's variable lives to the end of this statement, so its value can be read in place.
  return MakeTemporary(rule.value(RequireOperand(operand_).Evaluate(env).Value()));
}

// Increment -----------------------------------------------------------------------------------------------------

CExprIncrementNode::CExprIncrementNode(IncrementOperator code, CExprNodePtr operand)
    : code_(code), operand_(std::move(operand)) {
  Above(operand_.get());
}

void CExprIncrementNode::ToSource(std::string& out) const {
  if (operand_ == nullptr) {
    return;
  }
  switch (code_) {
    case IncrementOperator::PreIncrement:
    case IncrementOperator::PreDecrement:
      out += code_ == IncrementOperator::PreIncrement ? "(++" : "(--";
      operand_->ToSource(out);
      out += ')';
      return;
    case IncrementOperator::PostIncrement:
    case IncrementOperator::PostDecrement:
      out += '(';
      operand_->ToSource(out);
      out += code_ == IncrementOperator::PostIncrement ? "++)" : "--)";
      return;
  }
}

CScriptType CExprIncrementNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType operand = RequireOperand(operand_).GetResultType(env);
  // There must be storage to write back to. Unary and two-operand results fail here, because their
  // types carry no reference flag.
  if (!operand.IsReference()) {
    RejectExpression();
  }
  return TypeOfNumericUnary(WithoutReference(operand));
}

bool CExprIncrementNode::IsConstant() const { return operand_ != nullptr && operand_->IsConstant(); }

bool CExprIncrementNode::HasSideEffects(CExprEnvironment&) const { return true; }

CScriptVariable CExprIncrementNode::Evaluate(CExprEnvironment& env) const {
  // Looked up first, so an unknown code is rejected before the operand can have side effects.
  const IncrementOp op = RuleOf(kIncrementOps, code_);
  const CScriptVariable operand = RequireOperand(operand_).Evaluate(env);
  // The operand is evaluated once, and the same pointer serves for reading and writing; null means
  // there is no storage to change.
  CScriptValue* stored = operand.GetReference();
  if (stored == nullptr) {
    RejectExpression();
  }
  return MakeTemporary(op(operand.GetType(), *stored));
}

// Assignment ----------------------------------------------------------------------------------------------------

CExprAssignNode::CExprAssignNode(AssignOperator code, CExprNodePtr target, CExprNodePtr value)
    : code_(code), target_(std::move(target)), value_(std::move(value)) {
  Above(target_.get());
  Above(value_.get());
}

void CExprAssignNode::ToSource(std::string& out) const {
  AppendOperation(out, target_.get(), OperatorText(code_), value_.get());
}

CScriptType CExprAssignNode::GetResultType(CExprEnvironment& env) const {
  const AssignRule& rule = RuleOf(kAssignRules, code_);
  const CScriptType target = RequireOperand(target_).GetResultType(env);
  const CScriptType value = RequireOperand(value_).GetResultType(env);
  // Tested before the flag is stripped for the type rule, which sees the target as a plain type.
  if (!target.IsReference()) {
    RejectExpression();
  }
  return rule.type(WithoutReference(target), value);
}

bool CExprAssignNode::IsConstant() const {
  return target_ != nullptr && value_ != nullptr && target_->IsConstant() && value_->IsConstant();
}

bool CExprAssignNode::HasSideEffects(CExprEnvironment&) const { return true; }

CScriptVariable CExprAssignNode::Evaluate(CExprEnvironment& env) const {
  const AssignRule& rule = RuleOf(kAssignRules, code_);
  // Both operands are checked before either runs, so a missing value cannot leave the target's
  // side effects behind.
  const CExprNode& targetNode = RequireOperand(target_);
  const CExprNode& valueNode = RequireOperand(value_);
  // The target first, then the value; the value could remove or move the element or member the target names, so
  // the target's place is found only after it.
  CPlaceKeys keys;
  // For (c ? $a : $b) = v the branch is chosen here and kept in keys, so a value that changes c
  // does not redirect the assignment. FindPlace must read the keys in the order they were pushed.
  targetNode.PreparePlace(env, keys);
  const CScriptValue value = TakeValue(valueNode.Evaluate(env));
  const CScriptVariable target = targetNode.FindPlace(env, keys);
  CScriptValue* stored = target.GetReference();
  if (stored == nullptr) {
    RejectExpression();
  }
  return MakeTemporary(rule.value(*stored, target.GetType(), value));
}

// Two operands --------------------------------------------------------------------------------------------------

CExprBinaryNode::CExprBinaryNode(BinaryOperator code, CExprNodePtr left, CExprNodePtr right)
    : code_(code), left_(std::move(left)), right_(std::move(right)) {
  if (left_ != nullptr && left_->GetNodeKind() == ExprNodeKind::Binary) {
    auto* below = static_cast<CExprBinaryNode*>(left_.get());
    // A plain back pointer that the loops use to climb. It holds only while this node keeps its
    // address and owns the one below.
    below->above_ = this;
    // The chain below is walked in the same loop: it adds no level of its own.
    SetDepth(below->GetDepth());
  } else {
    Above(left_.get());
  }
  // Right operands are reached by recursion, not by the chain loop, so a binary node on this side
  // goes through Above like any other operand.
  Above(right_.get());
}

CExprBinaryNode::~CExprBinaryNode() {
  // Taken apart from the top, each node losing its left operand before it goes, so deleting a chain never
  // recurses down it.
  CExprNodePtr next = std::move(left_);
  // For ((a+b)+c)+d, next starts as (a+b)+c. It gives up a+b and is deleted by the assignment; a+b
  // then gives up a, which is not binary and ends the loop. Each deleted node has a null left_, so
  // its own destructor has no chain to walk.
  while (next != nullptr && next->GetNodeKind() == ExprNodeKind::Binary) {
    CExprNodePtr below = std::move(static_cast<CExprBinaryNode*>(next.get())->left_);
    next = std::move(below);
  }
}

// The next link down, or null at the end of the chain. A handle ends it too, even when its root is
// a binary node, because its kind is Handle.
const CExprBinaryNode* CExprBinaryNode::Below() const {
  return left_ != nullptr && left_->GetNodeKind() == ExprNodeKind::Binary
             ? static_cast<const CExprBinaryNode*>(left_.get())
             : nullptr;
}

// The node whose left operand is evaluated first. Loops climbing from here must stop at this and
// not at a null above_, since this node may be the left operand of a longer chain.
const CExprBinaryNode* CExprBinaryNode::Bottom() const {
  const CExprBinaryNode* node = this;
  while (const CExprBinaryNode* below = node->Below()) {
    node = below;
  }
  return node;
}

// The conditions for one node to have text of its own: both operands and a known operator.
bool CExprBinaryNode::IsWritable() const {
  return left_ != nullptr && right_ != nullptr && *OperatorText(code_) != '\0';
}

void CExprBinaryNode::ToSource(std::string& out) const {
  // Down to the bottom, or to the first node whose own text is empty (and with it everything below it).
  const CExprBinaryNode* lowest = nullptr;
  std::size_t opened = 0;
  const CExprBinaryNode* node = this;
  while (node != nullptr && node->IsWritable()) {
    lowest = node;
    ++opened;
    node = node->Below();
  }
  if (lowest == nullptr) {
    return;
  }
  // The text starts at the bottom, so the parentheses of all levels come first: for (a+b)+c, two
  // are opened, then a, "+b)" and "+c)" follow, giving ((a+b)+c).
  out.append(opened, '(');
  // Null means the walk reached the bottom. Otherwise it stopped at a node without text, and the
  // operand before the first operator is left out, as that node would have written nothing.
  if (node == nullptr) {
    lowest->left_->ToSource(out);
  }
  for (node = lowest;; node = node->above_) {
    out += OperatorText(node->code_);
    node->right_->ToSource(out);
    out += ')';
    if (node == this) {
      return;
    }
  }
}

CScriptType CExprBinaryNode::TypeWithRight(CExprEnvironment& env, const CScriptType& left) const {
  const BinaryRule& rule = RuleOf(kBinaryRules, code_);
  const CScriptType right = RequireOperand(right_).GetResultType(env);
  // A constant divisor is evaluated during typing, so division by a constant zero is refused
  // before the expression runs. The constancy test comes first because evaluating anything else
  // here could make calls. The divisor's own type has been checked by then.
  if (code_ == BinaryOperator::Divide && right_->IsConstant() && IsZeroDivisor(right_->Evaluate(env).Value())) {
    RejectExpression();
  }
  return WithoutReference(rule.type(left, right));
}

CScriptType CExprBinaryNode::GetResultType(CExprEnvironment& env) const {
  const CExprBinaryNode* node = Bottom();
  // Types fold upwards: for (a+b)+c, the type of a is combined with b, and that result with c.
  CScriptType type = RequireOperand(node->left_).GetResultType(env);
  for (;; node = node->above_) {
    type = node->TypeWithRight(env, type);
    if (node == this) {
      return type;
    }
  }
}

bool CExprBinaryNode::IsConstant() const {
  const CExprBinaryNode* node = this;
  for (;; node = node->Below()) {
    // Each level tests only its right operand, because its left one is the next node of the loop;
    // the bottom also tests its left.
    if (node->right_ == nullptr || !node->right_->IsConstant()) {
      return false;
    }
    if (node->Below() == nullptr) {
      return node->left_ != nullptr && node->left_->IsConstant();
    }
  }
}

bool CExprBinaryNode::HasSideEffects(CExprEnvironment& env) const {
  const CExprBinaryNode* node = this;
  for (;; node = node->Below()) {
    // A missing operand counts as having no side effects, whereas for IsConstant it makes the
    // chain not constant.
    if (node->right_ != nullptr && node->right_->HasSideEffects(env)) {
      return true;
    }
    if (node->Below() == nullptr) {
      return node->left_ != nullptr && node->left_->HasSideEffects(env);
    }
  }
}

CScriptValue CExprBinaryNode::ValueWithRight(CExprEnvironment& env, const CScriptValue& left) const {
  const BinaryRule& rule = RuleOf(kBinaryRules, code_);
  const CScriptVariable right = RequireOperand(right_).Evaluate(env);
  // Typing could judge only constant divisors, so the actual value is tested on each evaluation.
  if (code_ == BinaryOperator::Divide && IsZeroDivisor(right.Value())) {
    RejectExpression();
  }
  return rule.value(left, right.Value());
}

CScriptVariable CExprBinaryNode::Evaluate(CExprEnvironment& env) const {
  // Each left value is read before the right operand runs, which could change or remove the storage it names.
  const CExprBinaryNode* node = Bottom();
  // For (8-2)-1 value starts as 8, becomes 6 at the bottom node and 5 at this one, which ends the
  // loop.
  CScriptValue value = TakeValue(RequireOperand(node->left_).Evaluate(env));
  for (;; node = node->above_) {
    value = node->ValueWithRight(env, value);
    if (node == this) {
      return MakeTemporary(std::move(value));
    }
  }
}

// Conditional ---------------------------------------------------------------------------------------------------

CExprConditionalNode::CExprConditionalNode(CExprNodePtr condition, CExprNodePtr thenPart, CExprNodePtr elsePart)
    : condition_(std::move(condition)), then_(std::move(thenPart)), else_(std::move(elsePart)) {
  Above(condition_.get());
  Above(then_.get());
  Above(else_.get());
}

void CExprConditionalNode::ToSource(std::string& out) const {
  if (condition_ == nullptr || then_ == nullptr || else_ == nullptr) {
    return;
  }
  out += '(';
  condition_->ToSource(out);
  out += '?';
  then_->ToSource(out);
  out += ':';
  else_->ToSource(out);
  out += ')';
}

CScriptType CExprConditionalNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType condition = RequireOperand(condition_).GetResultType(env);
  CScriptType thenType = RequireOperand(then_).GetResultType(env);
  const CScriptType elseType = RequireOperand(else_).GetResultType(env);
  // The condition must be bool and both branches the same type, including the branch that will not
  // run; nothing is converted to make them match.
  if (!CScriptType::IsSame(condition, CScriptType(kKindBool)) || !CScriptType::IsSame(thenType, elseType)) {
    RejectExpression();
  }
  // Returned with its reference flag as it stands, unlike the operator results above, so a
  // conditional can pass as an assignment target.
  return thenType;
}

bool CExprConditionalNode::HasSideEffects(CExprEnvironment& env) const {
  // Which branch will run is not known here, so side effects in either one count.
  return (condition_ != nullptr && condition_->HasSideEffects(env)) ||
         (then_ != nullptr && then_->HasSideEffects(env)) || (else_ != nullptr && else_->HasSideEffects(env));
}

// Runs the condition and returns the chosen branch unevaluated, so Evaluate and PreparePlace can
// each go on in their own way. The other branch is neither run nor checked for being present.
const CExprNode& CExprConditionalNode::EvaluateBranch(CExprEnvironment& env) const {
  const CScriptVariable condition = RequireOperand(condition_).Evaluate(env);
  // Numbers are not taken as truth values: an int 1 is rejected just as an empty value is.
  if (condition.Value().GetKind() != kKindBool) {
    RejectExpression();
  }
  return condition.Value().GetBool() ? RequireOperand(then_) : RequireOperand(else_);
}

CScriptVariable CExprConditionalNode::Evaluate(CExprEnvironment& env) const {
  // The branch's variable is passed on without a new temporary, so a reference to storage survives
  // and can be incremented.
  return EvaluateBranch(env).Evaluate(env);
}

void CExprConditionalNode::PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  const CExprNode& branch = EvaluateBranch(env);
  // The own key goes in before those of the branch. If the then part is a conditional that picks
  // its else part, the keys are 1, 0.
  keys.Push(&branch == then_.get() ? 1 : 0);
  branch.PreparePlace(env, keys);
}

CScriptVariable CExprConditionalNode::FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  // The choice is read back from keys. Running the condition again would repeat its side effects
  // and could pick the other branch, whose keys were never prepared.
  return RequireOperand(keys.Next() != 0 ? then_ : else_).FindPlace(env, keys);
}

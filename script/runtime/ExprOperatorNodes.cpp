/*
 * Types, evaluates and prints the operator nodes of a script expression tree. GetResultType
 * derives a type from the operands' types, while Evaluate runs the operands, hands their values to
 * an Op helper and wraps the outcome as a temporary; the conditional instead passes on its chosen
 * branch's result. Operands may be null: printing then adds nothing and the yes-or-no queries cope
 * with it, but typing and evaluation go through RequireOperand first. A combination that cannot be
 * typed or evaluated ends in RejectExpression.
 */
#include "script/runtime/ExprOperatorNodes.h"

#include "script/runtime/ExprNodeSupport.h"

namespace {

// An operator yields a plain value, so the reference mark of an operand's type must not leak into
// the result type. The parameter is a copy, which leaves the caller's type as it was.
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
      // A negative zero compares equal to 0.0, so it is refused as well.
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
  // The brackets keep the grouping of the tree without any precedence rules: a sum whose right
  // side is a product prints as (a+(b*c)).
  out += '(';
  left->ToSource(out);
  out += op;
  right->ToSource(out);
  out += ')';
}

}  // namespace

// Unary ---------------------------------------------------------------------------------------------------------

CExprUnaryNode::CExprUnaryNode(UnaryOperator code, CExprNodePtr operand) : code_(code), operand_(std::move(operand)) {
  // The constructor parameter is empty after the move, so the pointer has to come from the member.
  Above(operand_.get());
}

void CExprUnaryNode::ToSource(std::string& out) const {
  const char* op = OperatorText(code_);
  if (operand_ == nullptr || *op == '\0') {
    return;
  }
  out += '(';
  out += op;
  operand_->ToSource(out);
  out += ')';
}

CScriptType CExprUnaryNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType operand = RequireOperand(operand_).GetResultType(env);
  switch (code_) {
    case UnaryOperator::Plus:
    case UnaryOperator::Negate:
      return WithoutReference(TypeOfNumericUnary(operand));
    case UnaryOperator::Not:
      return WithoutReference(TypeOfNot(operand));
  }
  // Reached when code_ holds none of the enumerators above. RejectExpression must not return,
  // since no value follows it.
  RejectExpression();
}

bool CExprUnaryNode::IsConstant() const { return operand_ != nullptr && operand_->IsConstant(); }

bool CExprUnaryNode::HasSideEffects(CExprEnvironment& env) const {
  return operand_ != nullptr && operand_->HasSideEffects(env);
}

CScriptVariable CExprUnaryNode::Evaluate(CExprEnvironment& env) const {
  const CScriptVariable operand = RequireOperand(operand_).Evaluate(env);
  switch (code_) {
    case UnaryOperator::Plus:
      return MakeTemporary(OpPlus(operand.Value()));
    case UnaryOperator::Negate:
      return MakeTemporary(OpNegate(operand.Value()));
    case UnaryOperator::Not:
      return MakeTemporary(OpNot(operand.Value()));
  }
  RejectExpression();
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
      // Both prefix operators share this branch and differ in the sign alone: an operand printed
      // as x gives (++x) or (--x), where the postfix branch below gives (x++) or (x--).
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
  // Stepping needs a storage place. A computed operand such as (a+b) has its reference mark
  // removed by the binary node's typing, so (a+b)++ is refused here, before it runs.
  if (!operand.IsReference()) {
    RejectExpression();
  }
  return TypeOfNumericUnary(WithoutReference(operand));
}

bool CExprIncrementNode::IsConstant() const { return operand_ != nullptr && operand_->IsConstant(); }

// The step changes storage whatever the operand is, so the operand is not asked.
bool CExprIncrementNode::HasSideEffects(CExprEnvironment&) const { return true; }

CScriptVariable CExprIncrementNode::Evaluate(CExprEnvironment& env) const {
  const CScriptVariable operand = RequireOperand(operand_).Evaluate(env);
  // A null reference means that the operand produced a mere value, with no storage to write the
  // stepped value to. This repeats at run time what GetResultType demands of the type.
  CScriptValue* stored = operand.GetReference();
  if (stored == nullptr) {
    RejectExpression();
  }
  switch (code_) {
    case IncrementOperator::PreIncrement:
      // The helper receives the storage place itself along with its type, while the expression's
      // own result is a separate temporary.
      return MakeTemporary(OpPreIncrement(operand.GetType(), *stored));
    case IncrementOperator::PreDecrement:
      return MakeTemporary(OpPreDecrement(operand.GetType(), *stored));
    case IncrementOperator::PostIncrement:
      return MakeTemporary(OpPostIncrement(operand.GetType(), *stored));
    case IncrementOperator::PostDecrement:
      return MakeTemporary(OpPostDecrement(operand.GetType(), *stored));
  }
  RejectExpression();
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
  const CScriptType target = RequireOperand(target_).GetResultType(env);
  const CScriptType value = RequireOperand(value_).GetResultType(env);
  if (!target.IsReference()) {
    RejectExpression();
  }
  // The reference mark has done its work once the check above has passed; the type rules below
  // then see the target as an ordinary left operand.
  const CScriptType plain = WithoutReference(target);
  switch (code_) {
    case AssignOperator::Assign:
      return TypeOfAssign(plain, value);
    // A compound assignment is typed like the operation it contains: += follows the rules of
    // addition, while -=, *= and /= share those of the other arithmetic operators.
    case AssignOperator::AddAssign:
      return TypeOfAdd(plain, value);
    case AssignOperator::SubtractAssign:
    case AssignOperator::MultiplyAssign:
    case AssignOperator::DivideAssign:
      return TypeOfArithmetic(plain, value);
  }
  RejectExpression();
}

bool CExprAssignNode::IsConstant() const {
  return target_ != nullptr && value_ != nullptr && target_->IsConstant() && value_->IsConstant();
}

// Being true without a look at the operands, this also decides the order in an enclosing
// assignment: in v[0] = (x = 5) the inner node reports side effects, so it runs before v[0] is
// looked up.
bool CExprAssignNode::HasSideEffects(CExprEnvironment&) const { return true; }

CScriptVariable CExprAssignNode::Evaluate(CExprEnvironment& env) const {
  const CExprNode& targetNode = RequireOperand(target_);
  const CExprNode& valueNode = RequireOperand(value_);
  // The target is evaluated first. A member or element target is the exception when the value has side effects:
  // running the value could remove the struct member or vector element that the target names, so the value is
  // then taken first and the storage place found afterwards.
  CScriptVariable target;
  CScriptValue value;
  // A plain variable as target takes the second branch whatever the value does. So does a member
  // or element target when the value reports no side effects, as in v[0] = 5.
  if (targetNode.GetNodeKind() != ExprNodeKind::Variable && valueNode.HasSideEffects(env)) {
    value = TakeValue(valueNode.Evaluate(env));
    target = targetNode.Evaluate(env);
  } else {
    target = targetNode.Evaluate(env);
    value = TakeValue(valueNode.Evaluate(env));
  }
  // The pointer is fetched once both operands have run, so no raw pointer is held while script
  // code may still change the storage.
  CScriptValue* stored = target.GetReference();
  if (stored == nullptr) {
    RejectExpression();
  }
  switch (code_) {
    case AssignOperator::Assign:
      return MakeTemporary(OpAssign(*stored, target.GetType(), value));
    case AssignOperator::AddAssign:
      return MakeTemporary(OpAddAssign(*stored, target.GetType(), value));
    case AssignOperator::SubtractAssign:
      return MakeTemporary(OpSubtractAssign(*stored, target.GetType(), value));
    case AssignOperator::MultiplyAssign:
      return MakeTemporary(OpMultiplyAssign(*stored, target.GetType(), value));
    case AssignOperator::DivideAssign:
      return MakeTemporary(OpDivideAssign(*stored, target.GetType(), value));
  }
  RejectExpression();
}

// Two operands --------------------------------------------------------------------------------------------------

CExprBinaryNode::CExprBinaryNode(BinaryOperator code, CExprNodePtr left, CExprNodePtr right)
    : code_(code), left_(std::move(left)), right_(std::move(right)) {
  Above(left_.get());
  Above(right_.get());
}

void CExprBinaryNode::ToSource(std::string& out) const {
  AppendOperation(out, left_.get(), OperatorText(code_), right_.get());
}

CScriptType CExprBinaryNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType left = RequireOperand(left_).GetResultType(env);
  const CScriptType right = RequireOperand(right_).GetResultType(env);
  switch (code_) {
    case BinaryOperator::Add:
      return WithoutReference(TypeOfAdd(left, right));
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
      return WithoutReference(TypeOfArithmetic(left, right));
    case BinaryOperator::Divide:
      // A constant divisor can be evaluated while typing, so a/0 is refused before the expression
      // runs. This includes a constant operation: in a/(2-2) the right node is constant because
      // both its operands are, and it evaluates to 0. Other divisors are left to the check in
      // Evaluate.
      if (right_->IsConstant() && IsZeroDivisor(right_->Evaluate(env).Value())) {
        RejectExpression();
      }
      return WithoutReference(TypeOfArithmetic(left, right));
    case BinaryOperator::Equal:
    case BinaryOperator::NotEqual:
      return TypeOfEquality(left, right);
    case BinaryOperator::Greater:
    case BinaryOperator::Less:
    case BinaryOperator::GreaterEqual:
    case BinaryOperator::LessEqual:
      return TypeOfOrder(left, right);
    case BinaryOperator::Or:
    case BinaryOperator::And:
      return TypeOfLogical(left, right);
  }
  RejectExpression();
}

bool CExprBinaryNode::IsConstant() const {
  return left_ != nullptr && right_ != nullptr && left_->IsConstant() && right_->IsConstant();
}

bool CExprBinaryNode::HasSideEffects(CExprEnvironment& env) const {
  // One operand with side effects is enough, and an absent operand counts as having none.
  return (left_ != nullptr && left_->HasSideEffects(env)) || (right_ != nullptr && right_->HasSideEffects(env));
}

CScriptVariable CExprBinaryNode::Evaluate(CExprEnvironment& env) const {
  // The left value is read before the right operand runs, which could change or remove the storage it names.
  const CScriptValue left = TakeValue(RequireOperand(left_).Evaluate(env));
  // The result stays in a local because right may refer into it and is used until the operation is
  // done.
  const CScriptVariable rightResult = RequireOperand(right_).Evaluate(env);
  const CScriptValue& right = rightResult.Value();
  switch (code_) {
    case BinaryOperator::Add:
      return MakeTemporary(OpAdd(left, right));
    case BinaryOperator::Subtract:
      return MakeTemporary(OpSubtract(left, right));
    case BinaryOperator::Multiply:
      return MakeTemporary(OpMultiply(left, right));
    case BinaryOperator::Divide:
      // Typing looks at constant divisors alone, so a divisor that becomes zero at run time is
      // caught here.
      if (IsZeroDivisor(right)) {
        RejectExpression();
      }
      return MakeTemporary(OpDivide(left, right));
    case BinaryOperator::Equal:
      return MakeTemporary(OpEqual(left, right));
    case BinaryOperator::NotEqual:
      return MakeTemporary(OpNotEqual(left, right));
    case BinaryOperator::Greater:
      return MakeTemporary(OpGreater(left, right));
    case BinaryOperator::Less:
      return MakeTemporary(OpLess(left, right));
    case BinaryOperator::GreaterEqual:
      return MakeTemporary(OpGreaterEqual(left, right));
    case BinaryOperator::LessEqual:
      return MakeTemporary(OpLessEqual(left, right));
    // Both operands have run by now, so Or and And do not short-circuit: the right operand's side
    // effects happen even when the left value alone settles the answer.
    case BinaryOperator::Or:
      return MakeTemporary(OpOr(left, right));
    case BinaryOperator::And:
      return MakeTemporary(OpAnd(left, right));
  }
  RejectExpression();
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
  // Nothing is converted to make the parts fit: the condition must be bool and the branches must
  // have the same type, so c ? 1 : 2.0 is refused for mixing int and float. Both branches are
  // typed even though a single one will run.
  if (!CScriptType::IsSame(condition, CScriptType(kKindBool)) || !CScriptType::IsSame(thenType, elseType)) {
    RejectExpression();
  }
  return thenType;
}

bool CExprConditionalNode::HasSideEffects(CExprEnvironment& env) const {
  // Which branch will run is unknown here, so side effects in either of them count.
  return (condition_ != nullptr && condition_->HasSideEffects(env)) ||
         (then_ != nullptr && then_->HasSideEffects(env)) || (else_ != nullptr && else_->HasSideEffects(env));
}

CScriptVariable CExprConditionalNode::Evaluate(CExprEnvironment& env) const {
  const CScriptVariable condition = RequireOperand(condition_).Evaluate(env);
  // The kind is checked again on the actual value, because GetBool below relies on it.
  if (condition.Value().GetKind() != kKindBool) {
    RejectExpression();
  }
  // The branch not chosen is never evaluated. The chosen result is returned as it came, not
  // wrapped in a new temporary, so a reference it carries is passed on.
  return (condition.Value().GetBool() ? RequireOperand(then_) : RequireOperand(else_)).Evaluate(env);
}

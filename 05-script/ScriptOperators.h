#pragma once

#include <cstdint>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// What the script operators do with types (while an expression is compiled) and with values (while it runs).
// Every rejection throws CException_Variant with an empty message. Numeric kinds are int, float and percent; int
// arithmetic wraps modulo 2^32; a percent holds the number of percent.

// Operator codes of the expression tree.
enum class BinaryOperator : std::int32_t {
  Add = 1,           // +
  Subtract = 2,      // -
  Multiply = 3,      // *
  Divide = 4,        // /
  Equal = 5,         // ==
  NotEqual = 6,      // !=
  Greater = 7,       // >
  Less = 8,          // <
  GreaterEqual = 9,  // >=
  LessEqual = 10,    // <=
  Or = 11,           // ||
  And = 12,          // &&
};
enum class AssignOperator : std::int32_t {
  Assign = 1,
  AddAssign = 2,
  SubtractAssign = 3,
  MultiplyAssign = 4,
  DivideAssign = 5
};
enum class UnaryOperator : std::int32_t { Plus = 1, Negate = 2, Not = 3 };
enum class IncrementOperator : std::int32_t {
  PreIncrement = 1,
  PreDecrement = 2,
  PostIncrement = 3,
  PostDecrement = 4
};

// The source text of an operator ("+", "==", "+=", ...); "" for an unknown code.
const char* OperatorText(BinaryOperator op);
const char* OperatorText(AssignOperator op);
const char* OperatorText(UnaryOperator op);

// Type rules. Results that name an operand type are copies of it (reference flag included); bool results are
// fresh bool types.
CScriptType TypeOfAssign(const CScriptType& target, const CScriptType& source);
CScriptType TypeOfAdd(const CScriptType& left, const CScriptType& right);
CScriptType TypeOfArithmetic(const CScriptType& left, const CScriptType& right);
CScriptType TypeOfEquality(const CScriptType& left, const CScriptType& right);
CScriptType TypeOfOrder(const CScriptType& left, const CScriptType& right);
CScriptType TypeOfLogical(const CScriptType& left, const CScriptType& right);
CScriptType TypeOfNot(const CScriptType& operand);
CScriptType TypeOfNumericUnary(const CScriptType& operand);

// Two-operand value operators; both operands must have the same type. A zero divisor throws.
CScriptValue OpAdd(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpSubtract(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpMultiply(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpDivide(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpEqual(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpNotEqual(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpGreater(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpLess(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpGreaterEqual(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpLessEqual(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpAnd(const CScriptValue& left, const CScriptValue& right);
CScriptValue OpOr(const CScriptValue& left, const CScriptValue& right);

CScriptValue OpPlus(const CScriptValue& operand);
CScriptValue OpNegate(const CScriptValue& operand);
CScriptValue OpNot(const CScriptValue& operand);

// Increments change the stored value in place (the kind comes from the static type) and return the new value
// (pre) or the value from before the change (post).
CScriptValue OpPreIncrement(const CScriptType& staticType, CScriptValue& stored);
CScriptValue OpPreDecrement(const CScriptType& staticType, CScriptValue& stored);
CScriptValue OpPostIncrement(const CScriptType& staticType, CScriptValue& stored);
CScriptValue OpPostDecrement(const CScriptType& staticType, CScriptValue& stored);

// Assignments change the stored value in place and return a copy of it after the change.
CScriptValue OpAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source);
CScriptValue OpAddAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source);
CScriptValue OpSubtractAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source);
CScriptValue OpMultiplyAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source);
CScriptValue OpDivideAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source);

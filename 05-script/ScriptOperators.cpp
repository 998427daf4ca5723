/*
 * Implements the script operators on two levels: the TypeOf functions decide from static types
 * which operands an operator takes and what type results, and the Op functions compute on values.
 * Most Op functions are thin wrappers over a few helpers (Calculate, Equals, Compare, Logical,
 * Step) that check the operands again themselves, so a mismatch is also rejected at run time.
 * Arithmetic and comparison convert no operand. The increments and assignments change the stored
 * value passed to them; the other operators leave their operands as they are.
 */
#include "05-script/ScriptOperators.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/CException.h"
#include "02-base/math/NumberConversion.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptVector.h"

namespace {

// Floats and percents closer than this compare equal.
constexpr double kEqualityBound = 2.220446049250313e-16;

[[noreturn]] void Reject() { throw CException_Variant(); }

bool IsNumericKind(std::int32_t kind) { return kind == kKindInt || kind == kKindFloat || kind == kKindPercent; }

// The kinds that "==" compares and that assignment stores only from a value of the very same type.
bool IsPlainKind(std::int32_t kind) { return (kind >= kKindBool && kind <= kKindString) || kind == kKindCommand; }

// There is no promotion between numeric kinds: an int added to a float is rejected, not widened.
void RequireSameType(const CScriptType& a, const CScriptType& b) {
  if (!CScriptType::IsSame(a, b)) {
    Reject();
  }
}

// int arithmetic wraps modulo 2^32.

enum class Arithmetic { Add, Subtract, Multiply, Divide };

// Shared by the binary operators and the compound assignments. A combination without a rule, such
// as subtracting strings or adding bools, leaves the switch and ends in the Reject() at the
// bottom.
CScriptValue Calculate(Arithmetic op, const CScriptValue& left, const CScriptValue& right) {
  RequireSameType(left.GetType(), right.GetType());
  switch (left.GetKind()) {
    case kKindInt: {
      const std::int32_t a = left.GetInt();
      const std::int32_t b = right.GetInt();
      switch (op) {
        case Arithmetic::Add:
          // The sum is formed on the unsigned bits because signed overflow is undefined in C++.
          // Example: 2147483647 + 1 gives -2147483648.
          return MakeIntValue(WrapToInt32(IntBits(a) + IntBits(b)));
        case Arithmetic::Subtract:
          return MakeIntValue(WrapToInt32(IntBits(a) - IntBits(b)));
        case Arithmetic::Multiply:
          return MakeIntValue(WrapToInt32(IntBits(a) * IntBits(b)));
        case Arithmetic::Divide:
          // Integer division by zero is undefined in C++, so it has to be refused before the
          // quotient is formed. Other quotients truncate toward zero: -7 / 2 gives -3.
          if (b == 0) {
            Reject();
          }
          // The one quotient outside the int range wraps to itself.
          return MakeIntValue(b == -1 ? WrapToInt32(0u - IntBits(a)) : a / b);
      }
      break;
    }
    case kKindFloat:
    case kKindPercent: {
      // GetFloat reads the number for both kinds; the kind only decides the scaling below and
      // which type is made at the end.
      const double a = left.GetFloat();
      const double b = right.GetFloat();
      const bool percent = left.GetKind() == kKindPercent;
      double result = 0.0;
      switch (op) {
        case Arithmetic::Add:
          result = a + b;
          break;
        case Arithmetic::Subtract:
          result = a - b;
          break;
        case Arithmetic::Multiply:
          // Percents multiply as fractions, so one factor of 100 has to be taken out: 50% * 20% is
          // 50 * 20 * 0.01 = 10%.
          result = percent ? a * b * 0.01 : a * b;
          break;
        case Arithmetic::Divide:
          // The comparison also catches negative zero, so neither kind yields an infinity from a
          // zero divisor.
          if (b == 0.0) {
            Reject();
          }
          // The factor of 100 cancels in the quotient and is put back: 10% / 20% is 10 / 20 * 100
          // = 50%.
          result = percent ? a / b * 100.0 : a / b;
          break;
      }
      return percent ? MakePercentValue(result) : MakeFloatValue(result);
    }
    case kKindString:
      // Strings take only addition. The length check gets the joined length and the longer
      // operand's length: for "ab" + "cde" that is 5 and 3.
      if (op == Arithmetic::Add) {
        // Refused before the joined string is made.
        RequireScriptStringLength(left.GetString().size() + right.GetString().size(),
                                  std::max(left.GetString().size(), right.GetString().size()));
        return MakeStringValue(left.GetString() + right.GetString());
      }
      break;
    default:
      break;
  }
  Reject();
}

// Handles the kinds that IsPlainKind accepts plus nothing else; the two lists must stay in step,
// or an expression that TypeOfEquality passes would be rejected when it runs.
bool Equals(const CScriptValue& left, const CScriptValue& right) {
  RequireSameType(left.GetType(), right.GetType());
  switch (left.GetKind()) {
    case kKindBool:
      return left.GetBool() == right.GetBool();
    case kKindInt:
      return left.GetInt() == right.GetInt();
    case kKindFloat:
    case kKindPercent:
      // The bound is absolute, not relative. 0.1 + 0.2 and 0.3 differ by about 5.6e-17 and count
      // as equal; from 1.0 upward neighbouring doubles lie at least the bound apart, so there only
      // identical values match.
      return std::fabs(left.GetFloat() - right.GetFloat()) < kEqualityBound;
    case kKindColor:
      return left.GetColor() == right.GetColor();
    case kKindString:
      return left.GetString() == right.GetString();
    case kKindCommand:
      // Commands are compared through their own equality function on the objects, not by pointer.
      return CScriptCommand::IsEqual(*left.GetCommand(), *right.GetCommand());
    default:
      Reject();
  }
}

enum class Order { Greater, Less, GreaterEqual, LessEqual };

template <class T>
bool Ordered(Order order, T a, T b) {
  switch (order) {
    case Order::Greater:
      return a > b;
    case Order::Less:
      return a < b;
    case Order::GreaterEqual:
      return a >= b;
    case Order::LessEqual:
      return a <= b;
  }
  // Reached only for a value outside the enumeration; each named order returns above.
  return false;
}

// Only numeric kinds have an order; strings, bools, colours and commands are rejected.
CScriptValue Compare(Order order, const CScriptValue& left, const CScriptValue& right) {
  RequireSameType(left.GetType(), right.GetType());
  switch (left.GetKind()) {
    case kKindInt:
      return MakeBoolValue(Ordered(order, left.GetInt(), right.GetInt()));
    case kKindFloat:
    case kKindPercent:
      // No tolerance applies here, unlike in Equals: 0.1 + 0.2 is greater than 0.3 by this test
      // although the two also compare equal.
      return MakeBoolValue(Ordered(order, left.GetFloat(), right.GetFloat()));
    default:
      Reject();
  }
}

// Both operands arrive as finished values, so nothing is short-circuited at this level, and the
// right one must be a bool even when the left one already decides the result.
CScriptValue Logical(bool isAnd, const CScriptValue& left, const CScriptValue& right) {
  RequireSameType(left.GetType(), right.GetType());
  if (left.GetKind() != kKindBool) {
    Reject();
  }
  return MakeBoolValue(isAnd ? left.GetBool() && right.GetBool() : left.GetBool() || right.GetBool());
}

// Adds +1 or -1 to the stored value of the static kind; returns the value from before.
CScriptValue Step(const CScriptType& staticType, CScriptValue& stored, int delta) {
  const std::int32_t kind = staticType.GetKind();
  // The static kind and the kind actually stored must agree. A variable typed as variant is
  // therefore refused even while it holds an int.
  if (!IsNumericKind(kind) || stored.GetKind() != kind) {
    Reject();
  }
  // Copied before the change, because the post forms return this old value.
  CScriptValue before = stored;
  switch (kind) {
    case kKindInt:
      // A delta of -1 becomes all one bits, and adding that modulo 2^32 subtracts one: -2147483648
      // steps down to 2147483647.
      stored.SetInt(WrapToInt32(IntBits(stored.GetInt()) + IntBits(delta)));
      break;
    case kKindFloat:
      stored.SetFloat(stored.GetFloat() + delta);
      break;
    default:
      // A percent moves by one whole percent, so 50% becomes 51%, not 150%.
      stored.SetPercent(stored.GetFloat() + delta);
      break;
  }
  return before;
}

CScriptValue CompoundAssign(Arithmetic op, CScriptValue& stored, const CScriptType& staticType,
                            const CScriptValue& source) {
  // Checks the source against the declared type; Calculate then checks it against the type of the
  // value actually stored.
  RequireSameType(staticType, source.GetType());
  // The store happens only after Calculate has returned, so a rejection such as a zero divisor
  // leaves the old value in place.
  stored = Calculate(op, stored, source);
  return stored;
}

}  // namespace

namespace {

// Texts by operator code; code 0 is not an operator.
template <std::size_t N, class Op>
const char* TextOf(const char* const (&texts)[N], Op op) {
  // A negative code turns into a huge unsigned number and fails the same bound check as one that
  // is too large.
  const auto code = static_cast<std::size_t>(op);
  return code < N ? texts[code] : "";
}

}  // namespace

const char* OperatorText(BinaryOperator op) {
  // The position in the table is the operator code, so the order must follow the enumeration: ||
  // is 11 and && is 12. A new operator needs its text at the matching index.
  static const char* const texts[] = {"", "+", "-", "*", "/", "==", "!=", ">", "<", ">=", "<=", "||", "&&"};
  return TextOf(texts, op);
}

const char* OperatorText(AssignOperator op) {
  static const char* const texts[] = {"", "=", "+=", "-=", "*=", "/="};
  return TextOf(texts, op);
}

const char* OperatorText(UnaryOperator op) {
  static const char* const texts[] = {"", "+", "-", "!"};
  return TextOf(texts, op);
}

// Either throws or returns the target's type, which is the type of the whole assignment
// expression. The variant case comes first because it accepts any source except void.
CScriptType TypeOfAssign(const CScriptType& target, const CScriptType& source) {
  if (target.GetKind() == kKindVariant && target.Count() == 0) {
    if (source.GetKind() == kKindVoid) {
      Reject();
    }
    return target;
  }
  if (IsPlainKind(target.GetKind())) {
    RequireSameType(target, source);
    return target;
  }
  switch (target.GetKind()) {
    case kKindStruct:
      // Structs match by name alone; their members are not compared here.
      if (source.GetKind() != kKindStruct || source.GetStructName() != target.GetStructName()) {
        Reject();
      }
      break;
    case kKindDecor:
      // Any decor may be assigned to any decor; nothing beyond the kind is compared.
      if (source.GetKind() != kKindDecor) {
        Reject();
      }
      break;
    case kKindVector:
    case kKindList:
    case kKindSet:
      if (source.GetKind() != target.GetKind()) {
        Reject();
      }
      // Called only for its check; the result is dropped. The same rules apply at each level of
      // nesting: a vector of such variants takes a vector of int, while a vector of float refuses
      // it.
      TypeOfAssign(target.GetElementType(0), source.GetElementType(0));
      break;
    case kKindMap:
      if (source.GetKind() != kKindMap) {
        Reject();
      }
      // Keys and values are checked separately, and both must be assignable.
      TypeOfAssign(target.GetElementType(0), source.GetElementType(0));
      TypeOfAssign(target.GetElementType(1), source.GetElementType(1));
      break;
    default:
      Reject();
  }
  return target;
}

// Strings are allowed here but not in TypeOfArithmetic, matching Calculate, where only addition
// has a string case.
CScriptType TypeOfAdd(const CScriptType& left, const CScriptType& right) {
  RequireSameType(left, right);
  if (!IsNumericKind(left.GetKind()) && left.GetKind() != kKindString) {
    Reject();
  }
  return left;
}

CScriptType TypeOfArithmetic(const CScriptType& left, const CScriptType& right) {
  RequireSameType(left, right);
  if (!IsNumericKind(left.GetKind())) {
    Reject();
  }
  return left;
}

// Structs, decors and containers have no equality, even between identical types.
CScriptType TypeOfEquality(const CScriptType& left, const CScriptType& right) {
  RequireSameType(left, right);
  if (!IsPlainKind(left.GetKind())) {
    Reject();
  }
  return CScriptType(kKindBool);
}

// Ordering takes exactly the operands that arithmetic takes, so that check is reused and its
// result type dropped in favour of bool.
CScriptType TypeOfOrder(const CScriptType& left, const CScriptType& right) {
  TypeOfArithmetic(left, right);
  return CScriptType(kKindBool);
}

CScriptType TypeOfLogical(const CScriptType& left, const CScriptType& right) {
  RequireSameType(left, right);
  if (left.GetKind() != kKindBool) {
    Reject();
  }
  return CScriptType(kKindBool);
}

CScriptType TypeOfNot(const CScriptType& operand) {
  if (operand.GetKind() != kKindBool) {
    Reject();
  }
  return operand;
}

CScriptType TypeOfNumericUnary(const CScriptType& operand) {
  if (!IsNumericKind(operand.GetKind())) {
    Reject();
  }
  return operand;
}

CScriptValue OpAdd(const CScriptValue& l, const CScriptValue& r) { return Calculate(Arithmetic::Add, l, r); }
CScriptValue OpSubtract(const CScriptValue& l, const CScriptValue& r) { return Calculate(Arithmetic::Subtract, l, r); }
CScriptValue OpMultiply(const CScriptValue& l, const CScriptValue& r) { return Calculate(Arithmetic::Multiply, l, r); }
CScriptValue OpDivide(const CScriptValue& l, const CScriptValue& r) { return Calculate(Arithmetic::Divide, l, r); }
CScriptValue OpEqual(const CScriptValue& l, const CScriptValue& r) { return MakeBoolValue(Equals(l, r)); }
// Negates Equals, so the tolerance for floats and the rejections are the same as for ==.
CScriptValue OpNotEqual(const CScriptValue& l, const CScriptValue& r) { return MakeBoolValue(!Equals(l, r)); }
CScriptValue OpGreater(const CScriptValue& l, const CScriptValue& r) { return Compare(Order::Greater, l, r); }
CScriptValue OpLess(const CScriptValue& l, const CScriptValue& r) { return Compare(Order::Less, l, r); }
CScriptValue OpGreaterEqual(const CScriptValue& l, const CScriptValue& r) { return Compare(Order::GreaterEqual, l, r); }
CScriptValue OpLessEqual(const CScriptValue& l, const CScriptValue& r) { return Compare(Order::LessEqual, l, r); }
CScriptValue OpAnd(const CScriptValue& l, const CScriptValue& r) { return Logical(true, l, r); }
CScriptValue OpOr(const CScriptValue& l, const CScriptValue& r) { return Logical(false, l, r); }

// Returns the operand unchanged; its only effect is to reject non-numeric kinds.
CScriptValue OpPlus(const CScriptValue& operand) {
  if (!IsNumericKind(operand.GetKind())) {
    Reject();
  }
  return operand;
}

CScriptValue OpNegate(const CScriptValue& operand) {
  switch (operand.GetKind()) {
    case kKindInt:
      // Subtracting from unsigned zero keeps the negation defined for the lowest int, which wraps
      // to itself: -(-2147483648) stays -2147483648.
      return MakeIntValue(WrapToInt32(0u - IntBits(operand.GetInt())));
    case kKindFloat:
      return MakeFloatValue(-operand.GetFloat());
    case kKindPercent:
      return MakePercentValue(-operand.GetFloat());
    default:
      Reject();
  }
}

CScriptValue OpNot(const CScriptValue& operand) {
  if (operand.GetKind() != kKindBool) {
    Reject();
  }
  return MakeBoolValue(!operand.GetBool());
}

CScriptValue OpPreIncrement(const CScriptType& staticType, CScriptValue& stored) {
  // The old value that Step returns is dropped; the result is read from the stored value after the
  // change.
  Step(staticType, stored, 1);
  return stored;
}

CScriptValue OpPreDecrement(const CScriptType& staticType, CScriptValue& stored) {
  Step(staticType, stored, -1);
  return stored;
}

CScriptValue OpPostIncrement(const CScriptType& staticType, CScriptValue& stored) {
  return Step(staticType, stored, 1);
}

CScriptValue OpPostDecrement(const CScriptType& staticType, CScriptValue& stored) {
  return Step(staticType, stored, -1);
}

// Variant and plain targets take over the source through the value's own Assign. The remaining
// kinds copy between the payload objects instead, so both sides must already hold a payload of the
// declared kind.
CScriptValue OpAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source) {
  if (staticType.GetKind() == kKindVariant && staticType.Count() == 0) {
    stored.Assign(source);
    return stored;
  }
  if (IsPlainKind(staticType.GetKind())) {
    // Plain kinds are checked again at run time, against the type of the value that actually
    // arrived.
    RequireSameType(staticType, source.GetType());
    stored.Assign(source);
    return stored;
  }
  // Struct, decor and container targets were type-checked when the expression was compiled; a payload of another
  // kind can only come from a broken caller and is refused rather than touched.
  switch (staticType.GetKind()) {
    case kKindStruct:
      // Both pointers are tested before either is dereferenced, so a rejected assignment changes
      // nothing. The cases below follow the same pattern.
      if (stored.GetStruct() == nullptr || source.GetStruct() == nullptr) {
        Reject();
      }
      // Assigns into the struct object that the stored value already has, rather than giving it a
      // new one.
      stored.GetStruct()->Assign(*source.GetStruct());
      break;
    case kKindDecor:
      if (stored.GetDecor() == nullptr || source.GetDecor() == nullptr) {
        Reject();
      }
      *stored.GetDecor() = *source.GetDecor();
      break;
    case kKindVector:
      if (stored.GetVector() == nullptr || source.GetVector() == nullptr) {
        Reject();
      }
      stored.GetVector()->Assign(*source.GetVector());
      break;
    case kKindList:
      if (stored.GetList() == nullptr || source.GetList() == nullptr) {
        Reject();
      }
      stored.GetList()->Assign(*source.GetList());
      break;
    case kKindSet:
      if (stored.GetSet() == nullptr || source.GetSet() == nullptr) {
        Reject();
      }
      stored.GetSet()->Assign(*source.GetSet());
      break;
    case kKindMap:
      if (stored.GetMap() == nullptr || source.GetMap() == nullptr) {
        Reject();
      }
      stored.GetMap()->Assign(*source.GetMap());
      break;
    default:
      Reject();
  }
  return stored;
}

CScriptValue OpAddAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source) {
  return CompoundAssign(Arithmetic::Add, stored, staticType, source);
}

CScriptValue OpSubtractAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source) {
  return CompoundAssign(Arithmetic::Subtract, stored, staticType, source);
}

CScriptValue OpMultiplyAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source) {
  return CompoundAssign(Arithmetic::Multiply, stored, staticType, source);
}

// Dividing by zero throws before anything is stored, so the variable keeps its value.
CScriptValue OpDivideAssign(CScriptValue& stored, const CScriptType& staticType, const CScriptValue& source) {
  return CompoundAssign(Arithmetic::Divide, stored, staticType, source);
}

/*
 * Checks the script operators on values and, separately, the rules that work out the type of an
 * expression from the types of its operands. Both refuse a bad combination by throwing
 * CException_Variant, which the tables write as "x". The value tests also fix how numbers wrap,
 * how percents are scaled and what an assignment shares with its source. The compound assignments
 * work on one variable step by step, so each expected value depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptStruct.h"
#include "05-script/ScriptOperators.h"
#include "ScriptTestSupport.h"

namespace {

using Binary = CScriptValue (*)(const CScriptValue&, const CScriptValue&);

// The debug text of the result, or "x" when the operator throws CException_Variant (with an empty message).
template <class F>
std::string Outcome(F&& call) {
  // Only CException_Variant becomes "x"; any other exception leaves the function and fails the
  // test. A string value cannot be mistaken for it, since debug text puts strings in quotes.
  try {
    return call().ToDebugString();
  } catch (const CException_Variant& e) {
    EXPECT_TRUE(e.GetMessage().empty());
    return "x";
  }
}

const CScriptValue kInt7 = MakeIntValue(7);

TEST(ScriptOperatorsTest, BinaryOperators) {
  struct Case {
    Binary op;
    CScriptValue left, right;
    const char* result;
  };
  // Commands can be compared for equality, lists cannot, not even a list with itself.
  const CScriptValue cmd = MakeCommandValue(CScriptCommand("Go"));
  const CScriptValue list = Filled(ListOf(kKindInt), {MakeIntValue(1)});
  // Whole numbers wrap at 32 bits: 65536 * 65536 is 2^32 and gives 0, and the smallest int divided
  // by -1 gives itself. Division cuts toward zero, so -7 / 2 is -3. Percents are scaled as
  // fractions: 50% * 50% is 50 * 50 / 100 = 25%, and 50% / 25% is 50 / 25 * 100 = 200%. A zero
  // divisor is refused for each number kind, negative zero included.
  const Case cases[] = {
      {&OpDivide, MakeIntValue(7), MakeIntValue(2), "3"},
      {&OpDivide, MakeIntValue(-7), MakeIntValue(2), "-3"},
      {&OpDivide, MakeFloatValue(7.0), MakeFloatValue(2.0), "3.5"},
      {&OpDivide, MakeIntValue(-2147483647 - 1), MakeIntValue(-1), "-2147483648"},
      {&OpDivide, MakeIntValue(1), MakeIntValue(0), "x"},
      {&OpDivide, MakeFloatValue(1.0), MakeFloatValue(0.0), "x"},
      {&OpDivide, MakePercentValue(1.0), MakePercentValue(-0.0), "x"},
      {&OpDivide, MakePercentValue(50.0), MakePercentValue(25.0), "200.0%"},
      {&OpMultiply, MakePercentValue(50.0), MakePercentValue(50.0), "25.0%"},
      {&OpMultiply, MakeIntValue(65536), MakeIntValue(65536), "0"},
      {&OpAdd, MakePercentValue(50.0), MakePercentValue(50.0), "100.0%"},
      {&OpAdd, MakeIntValue(2147483647), MakeIntValue(1), "-2147483648"},
      {&OpAdd, MakeStringValue("a"), MakeStringValue("b"), "\"ab\""},
      {&OpAdd, MakeIntValue(1), MakeFloatValue(1.0), "x"},
      {&OpAdd, MakeBoolValue(true), MakeBoolValue(true), "x"},
      {&OpSubtract, MakeStringValue("a"), MakeStringValue("b"), "x"},
      {&OpSubtract, MakeIntValue(-2147483647 - 1), MakeIntValue(1), "2147483647"},
      {&OpEqual, MakeFloatValue(0.1 + 0.2), MakeFloatValue(0.3), "true"},
      {&OpEqual, MakeFloatValue(1.0), MakeFloatValue(1.0000001), "false"},
      {&OpEqual, MakeBoolValue(true), MakeBoolValue(false), "false"},
      {&OpEqual, MakeColorValue(5), MakeColorValue(5), "true"},
      {&OpEqual, cmd, cmd, "true"},
      {&OpEqual, list, list, "x"},
      {&OpNotEqual, MakeStringValue("a"), MakeStringValue("b"), "true"},
      {&OpNotEqual, MakePercentValue(10.0), MakePercentValue(10.0), "false"},
      {&OpGreater, MakeIntValue(3), MakeIntValue(2), "true"},
      {&OpLess, MakeIntValue(-3), MakeIntValue(2), "true"},
      {&OpGreaterEqual, MakeFloatValue(2.0), MakeFloatValue(2.0), "true"},
      {&OpLessEqual, MakePercentValue(3.0), MakePercentValue(2.0), "false"},
      {&OpGreater, MakeStringValue("b"), MakeStringValue("a"), "x"},
      {&OpLess, MakeBoolValue(false), MakeBoolValue(true), "x"},
      {&OpAnd, MakeBoolValue(true), MakeBoolValue(false), "false"},
      {&OpOr, MakeBoolValue(true), MakeBoolValue(false), "true"},
      {&OpAnd, MakeIntValue(1), MakeIntValue(1), "x"},
  };
  // Float equality leaves room for rounding: 0.1 + 0.2 differs from 0.3 by about 6e-17 and counts
  // as equal, while a difference of 1e-7 does not. Strings can be tested for equality but have no
  // order, and neither have bools.
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome([&] { return c.op(c.left, c.right); }), c.result)
        << c.left.ToDebugString() << " op " << c.right.ToDebugString();
  }
}

TEST(ScriptOperatorsTest, UnaryOperators) {
  // A number does not count as true or false; the logical operators take bools only.
  EXPECT_EQ(Outcome([] { return OpNot(MakeIntValue(1)); }), "x");
  EXPECT_EQ(Outcome([] { return OpNot(MakeBoolValue(false)); }), "true");
  // The positive value would not fit, so negating the smallest int wraps back to itself.
  EXPECT_EQ(Outcome([] { return OpNegate(MakeIntValue(-2147483647 - 1)); }), "-2147483648");
  EXPECT_EQ(Outcome([] { return OpNegate(MakePercentValue(5.0)); }), "-5.0%");
  EXPECT_EQ(Outcome([] { return OpNegate(MakeStringValue("a")); }), "x");
  EXPECT_EQ(Outcome([] { return OpPlus(MakeFloatValue(1.5)); }), "1.5");
  // Plus changes nothing in a number, yet it still checks the kind.
  EXPECT_EQ(Outcome([] { return OpPlus(MakeBoolValue(true)); }), "x");
}

TEST(ScriptOperatorsTest, Increments) {
  const CScriptType intType(kKindInt);
  // Goes 5, 6, 7, 6, 5 through the four calls. The post forms return the value from before the
  // step, the pre forms the one after it.
  CScriptValue x = MakeIntValue(5);
  EXPECT_EQ(OpPostIncrement(intType, x).GetInt(), 5);
  EXPECT_EQ(x.GetInt(), 6);
  EXPECT_EQ(OpPreIncrement(intType, x).GetInt(), 7);
  EXPECT_EQ(OpPreDecrement(intType, x).GetInt(), 6);
  EXPECT_EQ(OpPostDecrement(intType, x).GetInt(), 6);
  EXPECT_EQ(x.GetInt(), 5);

  CScriptValue max = MakeIntValue(2147483647);
  EXPECT_EQ(OpPreIncrement(intType, max).GetInt(), -2147483647 - 1);
  CScriptValue percent = MakePercentValue(50.0);
  // The step is one percent point, not 100%.
  EXPECT_EQ(OpPreIncrement(CScriptType(kKindPercent), percent).ToDebugString(), "51.0%");

  CScriptValue flag = MakeBoolValue(true);
  EXPECT_THROW(OpPreIncrement(CScriptType(kKindBool), flag), CException_Variant);
  CScriptValue text = MakeStringValue("a");
  EXPECT_THROW(OpPostDecrement(CScriptType(kKindString), text), CException_Variant);
}

TEST(ScriptOperatorsTest, TypeRules) {
  using Rule = CScriptType (*)(const CScriptType&, const CScriptType&);
  const CScriptType i(kKindInt), f(kKindFloat), p(kKindPercent), s(kKindString), b(kKindBool), c(kKindColor);
  const CScriptType cmd(kKindCommand), v(kKindVariant), vd(kKindVoid), d(kKindDecor);
  // An int type with the reference mark, which prints as "int*". It shows which rules keep the
  // mark of the left operand.
  CScriptType marked = i;
  marked.SetReference(true);
  struct Case {
    Rule rule;
    CScriptType left, right;
    const char* result;  // type text, or "x" when rejected
  };
  // Assignment yields the left type, mark included. A variant takes anything but void, and a
  // container of variants takes the same kind of container with narrower elements, but not the
  // other way round. Map keys must match exactly. Structs are matched by name, although the name
  // does not show in the text. Equality, order and logic give a plain bool.
  const Case cases[] = {
      {&TypeOfAssign, v, vd, "x"},
      {&TypeOfAssign, v, ListOf(kKindInt), "variant"},
      {&TypeOfAssign, ListOf(kKindVariant), ListOf(kKindInt), "list<variant>"},
      {&TypeOfAssign, ListOf(kKindInt), ListOf(kKindVariant), "x"},
      {&TypeOfAssign, ListOf(kKindInt), VectorOf(kKindInt), "x"},
      {&TypeOfAssign, MapOf(kKindString, kKindVariant), MapOf(kKindString, kKindInt), "map<string,variant>"},
      {&TypeOfAssign, MapOf(kKindString, kKindInt), MapOf(kKindInt, kKindInt), "x"},
      {&TypeOfAssign, CScriptType::MakeStruct("A"), CScriptType::MakeStruct("B"), "x"},
      {&TypeOfAssign, CScriptType::MakeStruct("A"), CScriptType::MakeStruct("A"), "struct"},
      {&TypeOfAssign, d, d, "decor"},
      {&TypeOfAssign, f, i, "x"},
      {&TypeOfAssign, marked, i, "int*"},
      {&TypeOfAssign, vd, vd, "x"},
      {&TypeOfAssign, CScriptType(), CScriptType(), "x"},
      {&TypeOfAdd, s, s, "string"},
      {&TypeOfAdd, marked, i, "int*"},
      {&TypeOfAdd, i, f, "x"},
      {&TypeOfAdd, b, b, "x"},
      {&TypeOfArithmetic, s, s, "x"},
      {&TypeOfArithmetic, p, p, "percent"},
      {&TypeOfEquality, c, c, "bool"},
      {&TypeOfEquality, cmd, cmd, "bool"},
      {&TypeOfEquality, marked, i, "bool"},
      {&TypeOfEquality, ListOf(kKindInt), ListOf(kKindInt), "x"},
      {&TypeOfOrder, f, f, "bool"},
      {&TypeOfOrder, s, s, "x"},
      {&TypeOfLogical, b, b, "bool"},
      {&TypeOfLogical, i, i, "x"},
  };
  for (const Case& k : cases) {
    std::string result;
    try {
      result = k.rule(k.left, k.right).ToString();
    } catch (const CException_Variant&) {
      result = "x";
    }
    EXPECT_EQ(result, k.result) << k.left.ToString() << " / " << k.right.ToString();
  }
  EXPECT_EQ(TypeOfNot(b).ToString(), "bool");
  EXPECT_THROW(TypeOfNot(i), CException_Variant);
  // Like addition, a unary sign keeps the reference mark.
  EXPECT_EQ(TypeOfNumericUnary(marked).ToString(), "int*");
  EXPECT_THROW(TypeOfNumericUnary(c), CException_Variant);
}

TEST(ScriptOperatorsTest, Assignments) {
  const CScriptType variant(kKindVariant);
  CScriptValue stored = MakeIntValue(1);
  // The second argument is the declared type of the target. A variant takes over the kind of the
  // source, so the stored int becomes a string.
  EXPECT_EQ(OpAssign(stored, variant, MakeStringValue("s")).ToDebugString(), "\"s\"");
  EXPECT_EQ(stored.GetKind(), kKindString);
  EXPECT_THROW(OpAssign(stored, CScriptType(kKindInt), MakeFloatValue(1.0)), CException_Variant);
  // The target still holds a string here, yet the int is accepted: the declared type decides, not
  // the kind held at the moment.
  EXPECT_EQ(OpAssign(stored, CScriptType(kKindInt), MakeIntValue(2)).ToDebugString(), "2");

  CScriptValue n = MakeIntValue(10);
  EXPECT_EQ(OpAddAssign(n, CScriptType(kKindInt), MakeIntValue(5)).GetInt(), 15);
  // Whole number division again: 15 / 4 gives 3.
  EXPECT_EQ(OpDivideAssign(n, CScriptType(kKindInt), MakeIntValue(4)).GetInt(), 3);
  EXPECT_THROW(OpDivideAssign(n, CScriptType(kKindInt), MakeIntValue(0)), CException_Variant);
  EXPECT_THROW(OpAddAssign(n, CScriptType(kKindInt), MakeFloatValue(1.0)), CException_Variant);
  // Both refused operations above must leave the target as it was.
  EXPECT_EQ(n.GetInt(), 3);

  CScriptValue text = MakeStringValue("a");
  EXPECT_EQ(OpAddAssign(text, CScriptType(kKindString), MakeStringValue("b")).GetString(), "ab");
  EXPECT_THROW(OpMultiplyAssign(text, CScriptType(kKindString), MakeStringValue("b")), CException_Variant);
  CScriptValue percent = MakePercentValue(50.0);
  // Each step uses the result of the one before: 50 * 50 / 100 = 25, then 25 / 50 * 100 = 50, then
  // 50 - 20 = 30.
  EXPECT_EQ(OpMultiplyAssign(percent, CScriptType(kKindPercent), MakePercentValue(50.0)).ToDebugString(), "25.0%");
  EXPECT_EQ(OpDivideAssign(percent, CScriptType(kKindPercent), MakePercentValue(50.0)).ToDebugString(), "50.0%");
  EXPECT_EQ(OpSubtractAssign(percent, CScriptType(kKindPercent), MakePercentValue(20.0)).ToDebugString(), "30.0%");
  CScriptValue flag = MakeBoolValue(true);
  EXPECT_THROW(OpAddAssign(flag, CScriptType(kKindBool), MakeBoolValue(true)), CException_Variant);

  // A list target keeps its element type and takes copies of the source's elements.
  CScriptValue list(ListOf(kKindVariant));
  CScriptValue source = Filled(ListOf(kKindInt), {MakeIntValue(4)});
  OpAssign(list, ListOf(kKindVariant), source);
  // Added after the assignment, so it would show up in the target if the two shared their
  // elements.
  source.GetList()->PushBack(MakeIntValue(5));
  EXPECT_EQ(list.ToDebugString(), "list<variant>{4}");
  EXPECT_EQ(list.GetType().ToString(), "list<variant>");

  // Declared before the values that refer to them, so the nodes are destroyed last.
  CTestNode first;
  CTestNode second;
  CScriptValue decor;
  decor.SetDecor(CDecorRef(&first));
  CScriptValue other;
  other.SetDecor(CDecorRef(&second));
  OpAssign(decor, CScriptType(kKindDecor), other);
  EXPECT_EQ(decor.GetDecor()->GetNode(), &second);
  // Each reference counts as one listener on its node. The assignment takes the target off the
  // first node and puts it on the second, which then has two: the target and the source.
  EXPECT_EQ(first.ListenerCount(), 0u);
  EXPECT_EQ(second.ListenerCount(), 2u);
  // A payload of another kind is refused, not touched.
  EXPECT_THROW(OpAssign(decor, CScriptType(kKindDecor), MakeIntValue(1)), CException_Variant);

  // The target already has the struct type "P" but not the member m, which arrives with the
  // assignment.
  CScriptValue st(CScriptType::MakeStruct("P"));
  CScriptStruct members;
  members.SetMember("m", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(3)));
  CScriptValue sourceStruct;
  sourceStruct.SetStruct("P", members);
  OpAssign(st, CScriptType::MakeStruct("P"), sourceStruct);
  EXPECT_EQ(st.ToDebugString(), "P{m=3}");
}

TEST(ScriptOperatorsTest, OperatorTexts) {
  std::string binary;
  // Runs through the codes in order, so the expected text also fixes which number belongs to which
  // operator, such as 1 for + and 12 for &&.
  for (std::int32_t code = 1; code <= 12; ++code) {
    binary += OperatorText(static_cast<BinaryOperator>(code));
    binary += ' ';
  }
  EXPECT_EQ(binary, "+ - * / == != > < >= <= || && ");
  EXPECT_STREQ(OperatorText(AssignOperator::DivideAssign), "/=");
  EXPECT_STREQ(OperatorText(UnaryOperator::Not), "!");
  // A code past the last operator gives an empty text and not a null pointer, so the result can
  // still be appended to a string.
  EXPECT_STREQ(OperatorText(static_cast<BinaryOperator>(13)), "");
}

}  // namespace

/*
 * Checks how script values are built, shown as text, copied, compared, ordered, converted and
 * matched against declared types. Expected results are mostly written as debug text, so the text
 * form tests are the ground the others stand on: if that form changes, conversions and copies fail
 * along with it. Two kinds of refusal are kept apart: a conversion that has no meaning throws
 * CException_Variant, while comparing or assigning kinds that do not support it is an internal
 * error. Argument checks have their own exception, CException_Operate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "05-script/ArgumentCheck.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptValue.h"
#include "05-script/CScriptVariable.h"
#include "05-script/CScriptVector.h"
#include "05-script/ScriptConversions.h"
#include "ScriptTestSupport.h"

namespace {

class ScriptValueTest : public ScriptBoxTest {};

// Adds the arguments in the order given. That order is part of the command's value: the equality
// test expects the same arguments in another order to be unequal.
CScriptValue Command(const std::string& name, std::initializer_list<std::pair<std::string, CScriptValue>> args) {
  CScriptCommand command(name);
  for (const auto& [argName, value] : args) {
    command.AddValue(argName, value);
  }
  return MakeCommandValue(command);
}

// Each member's declared type is taken from the value itself, so a member built here is not a
// variant unless the value passed in is one.
CScriptValue StructValue(const std::string& name, std::initializer_list<std::pair<std::string, CScriptValue>> items) {
  CScriptStruct members;
  for (const auto& [member, value] : items) {
    members.SetMember(member, CScriptTypedValue(value.GetType(), value));
  }
  CScriptValue value;
  value.SetStruct(name, members);
  return value;
}

TEST_F(ScriptValueTest, DefaultPayloadsOfTypes) {
  // A value built from a type alone gets that kind's zero or empty payload. Void, variant and the
  // unknown type have no payload to show and print as a question mark.
  const std::pair<CScriptType, const char*> cases[] = {
      {CScriptType(), "?"},
      {CScriptType(kKindBool), "false"},
      {CScriptType(kKindInt), "0"},
      {CScriptType(kKindFloat), "0.0"},
      {CScriptType(kKindPercent), "0.0%"},
      {CScriptType(kKindColor), "RGBA(0,0,0,0)"},
      {CScriptType(kKindString), "\"\""},
      {CScriptType(kKindCommand), "@()"},
      {CScriptType::MakeStruct("Pt"), "Pt{}"},
      {CScriptType(kKindDecor), "decor{}"},
      {ListOf(kKindInt), "list<int>{}"},
      {VectorOf(kKindString), "vector<string>{}"},
      {SetOf(kKindFloat), "set<float>{}"},
      {MapOf(kKindString, kKindInt), "map<string, int>{}"},
      {CScriptType(kKindVoid), "?"},
      {CScriptType(kKindVariant), "?"},
  };
  for (const auto& [type, text] : cases) {
    const CScriptValue value(type);
    // The kind is kept even where there is no payload, so a void value and an empty value differ
    // although both print as a question mark.
    EXPECT_EQ(value.GetKind(), type.GetKind());
    EXPECT_EQ(value.ToDebugString(), text) << type.ToString();
  }
  // The list payload holds its own declared element type, apart from the type held by the value
  // around it. Both have to be int here.
  EXPECT_TRUE(
      CScriptType::IsSame(CScriptValue(ListOf(kKindInt)).GetList()->GetDeclaredElementType(), CScriptType(kKindInt)));
}

TEST_F(ScriptValueTest, TextForms) {
  // The node is declared before the values that refer to it, so it outlives them.
  CTestNode node("face", "Stage/face");
  CScriptValue decor;
  decor.SetDecor(CDecorRef(&node));
  // A colour holds alpha in its top byte, then red, green and blue: 0x80FF0000 gives red 255 and
  // alpha 128. Struct members come out in name order and set elements in sorted order, whatever
  // order they were added in, while command arguments keep theirs. A vector without an element
  // type shows as vector<variant>. Quotes inside a string are not escaped. Map types have a space
  // after the comma here, unlike in CScriptType::ToString.
  const std::pair<CScriptValue, std::string> cases[] = {
      {MakeBoolValue(true), "true"},
      {MakeIntValue(-42), "-42"},
      {MakeFloatValue(2.125), "2.125"},
      {MakeFloatValue(0.5), "0.5"},
      {MakeFloatValue(3.0), "3.0"},
      {MakeFloatValue(1.0 / 3.0), "0.33333333"},
      {MakeFloatValue(-2.125), "-2.125"},
      {MakeFloatValue(-0.5), "-0.5"},
      {MakePercentValue(100.0), "100.0%"},
      {MakePercentValue(12.5), "12.5%"},
      {MakePercentValue(-12.5), "-12.5%"},
      {MakeColorValue(0x80FF0000u), "RGBA(255,0,0,128)"},
      {MakeStringValue("say \"hi\""), "\"say \"hi\"\""},
      {Command("Go", {}), "@Go()"},
      {Command("Go", {{"a", MakeIntValue(1)}, {"b", MakeStringValue("x")}}), "@Go(a=1, b=\"x\")"},
      {StructValue("Pt", {{"y", MakeIntValue(2)}, {"x", MakeFloatValue(1.5)}}), "Pt{x=1.5, y=2}"},
      {decor, "decor{Stage/face}"},
      {Filled(ListOf(kKindInt), {MakeIntValue(1), MakeIntValue(2)}), "list<int>{1, 2}"},
      {Filled(CScriptType(kKindVector), {MakeIntValue(1), MakeFloatValue(2.0)}), "vector<variant>{1, 2.0}"},
      {Filled(SetOf(kKindString), {MakeStringValue("b"), MakeStringValue("a")}), "set<string>{\"a\", \"b\"}"},
      {FilledMap(MapOf(kKindString, kKindInt), {{MakeStringValue("k"), MakeIntValue(3)}}), "map<string, int>{\"k\"=3}"},
      {MakeVoidValue(), "?"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(value.ToDebugString(), text);
  }
  // Numbers, colours and strings are cut to 1,023 bytes: a long string loses its closing quote.
  const std::string text = MakeStringValue(std::string(2000, 'a')).ToDebugString();
  // With its quotes the full text would be 2,002 bytes. The cut leaves the opening quote and 1,022
  // letters, so the last byte is a letter.
  EXPECT_EQ(text.size(), 1023u);
  EXPECT_EQ(text.back(), 'a');
}

TEST_F(ScriptValueTest, CopiesAreDeepAndAssignRefusesValuelessKinds) {
  CScriptValue list = Filled(ListOf(kKindInt), {MakeIntValue(1)});
  CScriptValue copy = list;
  // Changes the copy through its payload pointer; a payload shared between the two values would
  // show the 2 in both.
  copy.GetList()->PushBack(MakeIntValue(2));
  EXPECT_EQ(list.ToDebugString(), "list<int>{1}");
  EXPECT_EQ(copy.ToDebugString(), "list<int>{1, 2}");

  CScriptValue target = MakeIntValue(5);
  // Assigning a value to itself must keep the payload, so the old one cannot simply be cleared
  // before the source is read.
  target.Assign(target);
  EXPECT_EQ(target.GetInt(), 5);
  target.Assign(copy);
  EXPECT_EQ(target.ToDebugString(), "list<int>{1, 2}");
  // Void can be assigned although it has no payload; only the unknown kind and variant are refused
  // below.
  target.Assign(MakeVoidValue());
  EXPECT_EQ(target.GetKind(), kKindVoid);

  ExpectInternalError([&] { target.Assign(CScriptValue()); }, 20738, 1493);
  ExpectInternalError([&] { target.Assign(CScriptValue(CScriptType(kKindVariant))); }, 20738, 1493);

  // A moved-from value is the empty value.
  CScriptValue moved = std::move(copy);
  // Reading the source after the move is intended. It has to drop its type along with its payload,
  // which is why GetList gives null and not an empty list.
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.GetList(), nullptr);
}

TEST_F(ScriptValueTest, Equality) {
  CTestNode node;
  CScriptValue decorA;
  decorA.SetDecor(CDecorRef(&node));
  CScriptValue decorB;
  decorB.SetDecor(CDecorRef(&node));
  CScriptValue emptyDecor{CScriptType(kKindDecor)};
  struct Case {
    CScriptValue a, b;
    bool equal;
  };
  // Values of different kinds are unequal even when their numbers agree, as with int 1 and float
  // 1.0, or list<int> and vector<int> with the same element. Floats are compared without a
  // tolerance: 0.1 + 0.2 is slightly more than 0.3 as a double, so that row is false. Decor values
  // are equal when they refer to the same node, and two that refer to none are equal too.
  const Case cases[] = {
      {MakeFloatValue(0.1 + 0.2), MakeFloatValue(0.3), false},
      {MakeFloatValue(0.5), MakeFloatValue(0.5), true},
      {MakeIntValue(1), MakeFloatValue(1.0), false},
      {MakeIntValue(1), MakeIntValue(1), true},
      {MakePercentValue(50.0), MakeFloatValue(50.0), false},
      {MakeStringValue("ab"), MakeStringValue("ab"), true},
      {MakeColorValue(1), MakeColorValue(2), false},
      {decorA, decorB, true},
      {decorA, emptyDecor, false},
      {emptyDecor, CScriptValue(CScriptType(kKindDecor)), true},
      {Command("Go", {{"a", MakeIntValue(1)}}), Command("Go", {{"a", MakeIntValue(1)}}), true},
      {Command("Go", {{"a", MakeIntValue(1)}, {"b", MakeIntValue(2)}}),
       Command("Go", {{"b", MakeIntValue(2)}, {"a", MakeIntValue(1)}}), false},
      {Filled(ListOf(kKindInt), {MakeIntValue(1), MakeIntValue(2)}),
       Filled(ListOf(kKindInt), {MakeIntValue(1), MakeIntValue(2)}), true},
      {Filled(ListOf(kKindInt), {MakeIntValue(1)}), Filled(VectorOf(kKindInt), {MakeIntValue(1)}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << c.a.ToDebugString() << " " << c.b.ToDebugString();
  }
  // Comparing a struct value with itself gives true, while comparing it with a second struct of
  // the same content is an internal error. The check for the same object therefore has to come
  // before the one that refuses the kind.
  const CScriptValue st = StructValue("Pt", {});
  EXPECT_TRUE(st.IsEqual(st));
  ExpectInternalError([&] { (void)st.IsEqual(StructValue("Pt", {})); }, 20738, 818);
  ExpectInternalError([] { (void)MakeVoidValue().IsEqual(MakeVoidValue()); }, 20738, 818);
}

TEST_F(ScriptValueTest, Order) {
  CTestNode node;
  CScriptValue decor;
  decor.SetDecor(CDecorRef(&node));
  struct Case {
    CScriptValue a, b;
    bool less, lessOrEqual;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Between int and float the kind decides and not the number, so int 5 comes before float 1.0.
  // Colours compare as unsigned numbers, which puts 0x7FFFFFFF before 0x80000000, and string bytes
  // are unsigned as well, so 0x82 comes after the letter z. A command whose arguments are the
  // beginning of another's comes first. With NaN both results are false, so LessOrEqual cannot be
  // written as the opposite of Less with its sides swapped.
  const Case cases[] = {
      {MakeIntValue(5), MakeFloatValue(1.0), true, true},
      {MakeFloatValue(1.0), MakeIntValue(5), false, false},
      {MakeBoolValue(false), MakeBoolValue(true), true, true},
      {MakeIntValue(-3), MakeIntValue(2), true, true},
      {MakeIntValue(2), MakeIntValue(2), false, true},
      {MakeFloatValue(nan), MakeFloatValue(1.0), false, false},
      {MakeColorValue(0x7FFFFFFF), MakeColorValue(0x80000000), true, true},
      {MakeStringValue("ab"), MakeStringValue("abc"), true, true},
      {MakeStringValue("\x82\xA0"), MakeStringValue("z"), false, false},
      {CScriptValue(CScriptType(kKindDecor)), decor, true, true},
      {Command("A", {}), Command("B", {}), true, true},
      {Command("A", {{"x", MakeIntValue(1)}}), Command("A", {{"x", MakeIntValue(2)}}), true, true},
      {Command("A", {{"x", MakeIntValue(1)}}), Command("A", {{"x", MakeIntValue(1)}}), false, true},
      {Command("A", {{"x", MakeIntValue(1)}}), Command("A", {{"x", MakeIntValue(1)}, {"y", MakeIntValue(0)}}), true,
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CScriptValue::Less(c.a, c.b), c.less) << c.a.ToDebugString() << " < " << c.b.ToDebugString();
    EXPECT_EQ(CScriptValue::LessOrEqual(c.a, c.b), c.lessOrEqual)
        << c.a.ToDebugString() << " <= " << c.b.ToDebugString();
  }
  // Two empty values have no order, and neither do two structs, even equal ones. Both functions
  // must refuse such kinds instead of returning false.
  ExpectInternalError([] { (void)CScriptValue::Less(CScriptValue(), CScriptValue()); }, 20738, 130);
  ExpectInternalError([] { (void)CScriptValue::LessOrEqual(StructValue("A", {}), StructValue("A", {})); }, 20738, 157);
}

TEST_F(ScriptValueTest, Conversions) {
  // Each row: the value, then the debug texts of ToBool, ToInt, ToFloat, ToPercent, ToColor, ToText, ToCommand; "x"
  // where the conversion throws.
  struct Case {
    CScriptValue value;
    const char* results[7];
  };
  // Percent values hold the number shown, so conversions to and from other numbers scale by 100:
  // 150.0% becomes 1.5 as a float and 1 as an int, and int 3 becomes 300.0%. ToInt cuts toward
  // zero, so -2.9 gives -2. ToBool looks at the number before any cut: 0.5 and 25.0% are true
  // although both give int 0. Strings are not parsed into numbers, and colours and commands
  // convert only to themselves or to text.
  const Case cases[] = {
      {MakeBoolValue(true), {"true", "1", "1.0", "100.0%", "x", "\"true\"", "x"}},
      {MakeIntValue(3), {"true", "3", "3.0", "300.0%", "x", "\"3\"", "x"}},
      {MakeIntValue(0), {"false", "0", "0.0", "0.0%", "x", "\"0\"", "x"}},
      {MakeFloatValue(2.9), {"true", "2", "2.9", "290.0%", "x", "\"2.9\"", "x"}},
      {MakeFloatValue(-2.9), {"true", "-2", "-2.9", "-290.0%", "x", "\"-2.9\"", "x"}},
      {MakeFloatValue(0.5), {"true", "0", "0.5", "50.0%", "x", "\"0.5\"", "x"}},
      {MakePercentValue(150.0), {"true", "1", "1.5", "150.0%", "x", "\"150.0%\"", "x"}},
      {MakePercentValue(25.0), {"true", "0", "0.25", "25.0%", "x", "\"25.0%\"", "x"}},
      {MakeColorValue(0xFF102030), {"x", "x", "x", "x", "RGBA(16,32,48,255)", "\"RGBA(16,32,48,255)\"", "x"}},
      {MakeStringValue("ab"), {"x", "x", "x", "x", "x", "\"ab\"", "x"}},
      {Command("Go", {}), {"x", "x", "x", "x", "x", "\"@Go()\"", "@Go()"}},
      {Filled(ListOf(kKindString), {MakeStringValue("ab")}),
       {"x", "x", "x", "x", "x", "\"list<string>{\"ab\"}\"", "x"}},
      {CScriptValue(CScriptType(kKindDecor)), {"x", "x", "x", "x", "x", "\"decor{}\"", "x"}},
      {MakeVoidValue(), {"x", "x", "x", "x", "x", "x", "x"}},
      {CScriptValue(), {"x", "x", "x", "x", "x", "x", "x"}},
      {CScriptValue(CScriptType(kKindVariant)), {"x", "x", "x", "x", "x", "x", "x"}},
  };
  // The order here must match the columns of the results arrays, since both are indexed by the
  // same i.
  CScriptValue (*const conversions[7])(const CScriptValue&) = {&ToBool,  &ToInt,  &ToFloat,  &ToPercent,
                                                               &ToColor, &ToText, &ToCommand};
  for (const Case& c : cases) {
    for (int i = 0; i < 7; ++i) {
      std::string result;
      // Only CException_Variant counts as a refused conversion. Any other exception leaves the
      // loop and fails the test.
      try {
        result = conversions[i](c.value).ToDebugString();
      } catch (const CException_Variant& e) {
        EXPECT_TRUE(e.GetMessage().empty());
        result = "x";
      }
      EXPECT_EQ(result, c.results[i]) << c.value.ToDebugString() << " conversion " << i;
    }
  }
  // ToText of a string is the string itself, without quotes.
  EXPECT_EQ(ToText(MakeStringValue("ab")).GetString(), "ab");
}

TEST_F(ScriptValueTest, IntConversionSaturates) {
  // Converting a double outside the range of int is undefined in C++, so the limits have to be
  // applied before the cast. 3e9 gives the largest int, NaN gives 0, and 1e12 percent is still
  // 1e10 after the division by 100 and is limited too. The lowest int is written as a subtraction
  // because 2147483648 does not fit an int literal.
  const std::pair<CScriptValue, std::int32_t> cases[] = {
      {MakeFloatValue(3e9), 2147483647},
      {MakeFloatValue(-3e9), -2147483647 - 1},
      {MakeFloatValue(2147483647.9), 2147483647},
      {MakeFloatValue(-2147483648.9), -2147483647 - 1},
      {MakeFloatValue(std::numeric_limits<double>::infinity()), 2147483647},
      {MakeFloatValue(std::numeric_limits<double>::quiet_NaN()), 0},
      {MakePercentValue(1e12), 2147483647},
      {MakePercentValue(-std::numeric_limits<double>::quiet_NaN()), 0},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(ToInt(value).GetInt(), expected) << value.ToDebugString();
  }
}

TEST_F(ScriptValueTest, ArgumentChecks) {
  const CScriptType intType(kKindInt);
  const CScriptType two[] = {intType, intType};
  const CScriptType list[] = {ListOf(kKindInt)};
  const CScriptType mixed[] = {CScriptType(kKindString), ListOf(kKindInt)};
  const CScriptType bareStruct[] = {CScriptType(kKindStruct)};
  const CScriptType namedStruct[] = {CScriptType::MakeStruct("A")};
  // The number of arguments must match exactly: with two given, one or three expected kinds are
  // refused. An expected variant takes whatever is there, including list<int>. A plain list kind
  // does not match list<int>, nor does a plain struct kind match a struct with a name, because a
  // bare kind stands for the type without element types or name.
  EXPECT_THROW(CheckArgumentTypes(two, {kKindInt}), CException_Operate);
  EXPECT_NO_THROW(CheckArgumentTypes(two, {kKindInt, kKindInt}));
  EXPECT_THROW(CheckArgumentTypes(two, {kKindInt, kKindInt, kKindInt}), CException_Operate);
  EXPECT_NO_THROW(CheckArgumentTypes(mixed, {kKindVariant, kKindVariant}));
  EXPECT_THROW(CheckArgumentTypes(list, {kKindList}), CException_Operate);
  EXPECT_NO_THROW(CheckArgumentTypes(bareStruct, {kKindStruct}));
  EXPECT_THROW(CheckArgumentTypes(namedStruct, {kKindStruct}), CException_Operate);
  EXPECT_NO_THROW(CheckArgumentTypes({}, {}));

  const CScriptType expected[] = {CScriptType(kKindString), ListOf(kKindInt)};
  // Comparing with full types lets list<int> be expected, which a kind alone cannot express. The
  // next call fails on the count, one argument against two.
  EXPECT_NO_THROW(CheckArgumentTypesByType(mixed, expected));
  EXPECT_THROW(CheckArgumentTypesByType(list, expected), CException_Operate);
  // That this call throws is asserted above; here only the empty message is looked at.
  try {
    CheckArgumentTypes(list, {kKindList});
  } catch (const CException_Operate& e) {
    EXPECT_TRUE(e.GetMessage().empty());
  }
}

TEST_F(ScriptValueTest, TypedValuesAndVariables) {
  // A variant starts as int 0 and not as an empty value, so it can be read before it is first set.
  // Void does start empty.
  EXPECT_EQ(CScriptTypedValue(CScriptType(kKindVariant)).GetValue().ToDebugString(), "0");
  EXPECT_TRUE(CScriptTypedValue(CScriptType(kKindVoid)).GetValue().IsEmpty());
  EXPECT_EQ(CScriptTypedValue(ListOf(kKindInt)).GetValue().ToDebugString(), "list<int>{}");
  // The initial value is taken as it is.
  EXPECT_EQ(CScriptTypedValue(CScriptType(kKindFloat), MakeIntValue(3)).GetValue().GetKind(), kKindInt);

  // TrySet goes by the declared type without converting: the float refuses int 1 and keeps 0.0.
  // The constructor above makes no such check. A variant takes the string, and its value then has
  // kind string while the declared type stays variant.
  CScriptTypedValue f{CScriptType(kKindFloat)};
  EXPECT_FALSE(f.TrySet(MakeIntValue(1)));
  EXPECT_EQ(f.GetValue().ToDebugString(), "0.0");
  EXPECT_TRUE(f.TrySet(MakeFloatValue(1.5)));
  EXPECT_EQ(f.GetValue().ToDebugString(), "1.5");
  CScriptTypedValue v{CScriptType(kKindVariant)};
  EXPECT_TRUE(v.TrySet(MakeStringValue("s")));
  EXPECT_EQ(v.GetValue().GetKind(), kKindString);

  // The variable built from a pointer reads through it at each call, so it sees the change from 7
  // to 8. The pointed-to value must outlive the variable.
  CScriptValue stored = MakeIntValue(7);
  const CScriptVariable byReference(CScriptType(kKindInt), &stored);
  stored.SetInt(8);
  EXPECT_EQ(byReference.GetValue().GetInt(), 8);
  const CScriptVariable own(CScriptType(kKindInt), MakeIntValue(9));
  EXPECT_EQ(own.GetValue().GetInt(), 9);
}

TEST_F(ScriptValueTest, SetVectorTakesThePayloadsElementType) {
  CScriptVector vector;
  vector.PushBack(MakeIntValue(1));
  CScriptValue value;
  // With an unknown element type the value takes the one from the payload, int here, while a given
  // type such as variant wins over it.
  value.SetVector(CScriptType(), vector);
  EXPECT_EQ(value.GetType().ToString(), "vector<int>");
  value.SetVector(CScriptType(kKindVariant), vector);
  EXPECT_EQ(value.GetType().ToString(), "vector<variant>");
  // A value may be set from its own payload.
  value.SetVector(CScriptType(), *value.GetVector());
  // The payload kept int as its own element type even while the value was declared as
  // vector<variant>, so the type comes back as vector<int>. Since the source belonged to the value
  // being set, its old payload must not be released before it has been copied.
  EXPECT_EQ(value.ToDebugString(), "vector<int>{1}");
}

}  // namespace

/*
 * Compiles expression texts against the fixture's scope and checks what the trees do: their static
 * types, evaluated values, changes to variables and the order in which operands run. SetUp fills
 * the scope first, since a text that names an unknown variable does not compile. Many tests go
 * through Run or Compile and then read the scope's variables and call log to see what the
 * evaluation did. The last tests cover command templates and nodes that wrap a handle.
 */
#include <gtest/gtest.h>

#include <string>

#include "05-script/CScriptCall.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptVector.h"
#include "05-script/ExprCallNodes.h"
#include "05-script/ExprValueNodes.h"
#include "ExprTestSupport.h"
#include "RuntimeStandIns.h"

namespace {

CScriptValue IntVector(std::initializer_list<std::int32_t> items) {
  CScriptValue value(VectorOf(kKindInt));
  for (std::int32_t item : items) {
    value.GetVector()->PushBack(MakeIntValue(item));
  }
  return value;
}

class ExprTreeTest : public ExprTest {
 protected:
  // GoogleTest makes a new fixture for each test, so changes to these values do not reach the next
  // one. The expected results below build on these numbers.
  void SetUp() override {
    ExprTest::SetUp();
    scope_.Declare("i", MakeIntValue(4));
    scope_.Declare("a", MakeIntValue(1));
    scope_.Declare("x", MakeIntValue(7));
    scope_.Declare("zero", MakeIntValue(0));
    scope_.Declare("f", MakeFloatValue(1.5));
    scope_.Declare("b", MakeBoolValue(false));
    scope_.Declare("c", MakeBoolValue(true));
    scope_.Declare("str", MakeStringValue("ab"));
    // Declared as variant though it holds an int, so that it can take a string later; the other
    // Declare form would fix the type to int.
    scope_.Declare("var", CScriptType(kKindVariant), MakeIntValue(0));
    scope_.Declare("vec", IntVector({1, 2, 3}));
    scope_.Declare("list", Filled(ListOf(kKindInt), {MakeIntValue(1)}));
    scope_.Declare("m::g", MakeIntValue(11));

    // The class gives the compiler the member and method types, while the instance below holds the
    // values used in evaluation. Both must name the same members.
    CTestClass& s = scope_.classes["S"];
    s.members.emplace("n", CScriptTypedValue(CScriptType(kKindInt)));
    s.members.emplace("x", CScriptTypedValue(CScriptType(kKindInt)));
    s.methods["add"] = {{CScriptType(kKindInt)}, CScriptType(kKindInt)};
    CScriptStruct members;
    members.SetMember("n", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(3)));
    members.SetMember("x", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(0)));
    CScriptValue instance;
    instance.SetStruct("S", members);
    scope_.Declare("s", instance);

    scope_.functions["side"] = {CScriptType(kKindInt), true, [](const auto&) { return MakeIntValue(7); }};
    scope_.functions["pure"] = {CScriptType(kKindInt), false, [](const auto&) { return MakeIntValue(8); }};
    // Promises an int but gives an empty value, so it compiles and leaves the caller without a
    // result when evaluated.
    scope_.functions["nothing"] = {CScriptType(kKindInt), false, [](const auto&) { return CScriptValue(); }};
    scope_.functions["twice"] = {CScriptType(kKindInt), false, [](const std::vector<CScriptValue>& args) {
                                   return MakeIntValue(2 * args[0].GetInt());
                                 }};
    scope_.functions["mkS"] = {CScriptType::MakeStruct("S"), false, [instance](const auto&) { return instance; }};
    scope_.functions["m::h"] = {CScriptType(kKindInt), false, [](const auto&) { return MakeIntValue(12); }};
    // Empties $vec and gives 10.
    scope_.functions["clearVec"] = {CScriptType(kKindInt), true, [this](const auto&) {
                                      // Looks the variable up when called, so it also empties a
                                      // vector declared after SetUp.
                                      scope_.variables.at("vec").GetValue().GetVector()->Clear();
                                      return MakeIntValue(10);
                                    }};
  }
};

TEST_F(ExprTreeTest, StaticTypesAndWhatTheyRefuse) {
  // An empty type means that the compile was refused. Int and float do not convert into each
  // other, so "1 + 1.0" and "$f = 5" fail. A conditional over two variables is still a storage
  // place, hence "int*". "$x / 0" is refused here because the divisor is a constant, while "$x /
  // $zero" in the next table fails only when it runs.
  const std::pair<const char*, const char*> cases[] = {
      // Result types; "*" marks a storage place.
      {"$i", "int*"},
      {"$i + 1", "int"},
      {"-$i", "int"},
      {"$i++", "int"},
      {"$i = 2", "int"},
      {"$i > 2", "bool"},
      {"$c ? $i : $a", "int*"},
      {"$vec[0]", "int*"},
      {"{1, 2, 3}[0]", "int"},
      {"$s.n", "int*"},
      {"$s.add(1)", "int"},
      {"$vec.size()", "int"},
      {"{1, 2, 3}", "vector<int>"},
      {"{1, 2.0}", "vector<variant>"},
      {"{$i, $a}", "vector<int>"},
      {"{}", "vector<variant>"},
      {"@Go(a = 1)", "command"},
      {"$var = 5", "variant"},
      {"$var = \"x\"", "variant"},
      {"side()", "int"},
      {"m::h()", "int"},
      {"$m::g", "int*"},
      // Refused when compiled.
      {"$f = 5", ""},
      {"$var = srand(1)", ""},
      {"1 / 0", ""},
      {"$x / 0", ""},
      {"$f / 0.0", ""},
      {"1 + 1.0", ""},
      {"\"a\" - \"b\"", ""},
      {"true + true", ""},
      {"\"b\" > \"a\"", ""},
      {"1 == 1.0", ""},
      {"!1", ""},
      {"-true", ""},
      {"++5", ""},
      {"++ ++$i", ""},
      {"($i + 1) = 2", ""},
      {"(-$i)++", ""},
      {"$c ? 1 : 2.0", ""},
      {"$i ? 1 : 2", ""},
      {"$list[0]", ""},
      {"$vec[1.0]", ""},
      {"mkS().n", ""},
      {"$s.nope", ""},
      {"$s.nope()", ""},
      {"$s.add(1.0)", ""},
      {"$i.size()", ""},
      {"$vec.at(0)", ""},
      {"IsInt($list.nosuch())", ""},
      {"$nope", ""},
      {"nope()", ""},
      {"sin(1)", ""},
      {"sin(\"a\")", ""},
      {"::rand()", ""},
      {"m::rand()", ""},
      {"$str && $c", ""},
  };
  for (const auto& [text, type] : cases) {
    const CScriptExpr expression = Compile(text);
    EXPECT_EQ(expression.IsEmpty() ? "" : expression.GetResultType().ToString(), type) << text;
  }
  // Type errors go into the environment's error text and raise no box.
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ExprTreeTest, ATypeErrorLeavesTheSourceTextInTheEnvironment) {
  EXPECT_TRUE(Compile("$i + 1.0").IsEmpty());
  // The tree is printed in its own form, with brackets and without the written spaces.
  EXPECT_EQ(env_.GetErrorText(), "($i+1.0)\n");
  EXPECT_FALSE(Compile("$i + 1").IsEmpty());
  EXPECT_EQ(env_.GetErrorText(), "");
}

TEST_F(ExprTreeTest, Evaluation) {
  struct Case {
    const char* text;
    const char* result;
  };
  // Integer division cuts towards zero: -7 / 2 gives -3. Negating the smallest int, reached by
  // -2147483647 - 1, gives the same number again. "0.1 + 0.2 == 0.3" holds, although it would not
  // in plain double arithmetic. The divisor in "$f / (1.5 - 1.5)" is constant and found to be zero
  // when compiling, whereas "$f / ($f - $f)" fails at run time. A "?" marks an evaluation without
  // a value, which spreads from nothing() to what encloses it.
  const Case cases[] = {
      {"$i + $x * 2", "18"},
      {"7 / 2", "3"},
      {"-7 / 2", "-3"},
      {"50% * 50%", "25.0%"},
      {"$str + \"c\"", "\"abc\""},
      {"0.1 + 0.2 == 0.3", "true"},
      {"-(-2147483647 - 1)", "-2147483648"},
      {"$x / $zero", "run error"},
      {"$x /= $zero", "run error"},
      {"$f / ($f - $f)", "run error"},
      {"$f / (1.5 - 1.5)", "type error"},
      {"$c ? \"yes\" : \"no\"", "\"yes\""},
      {"$vec[2]", "3"},
      {"$vec[3]", "run error"},
      {"$vec[-1]", "run error"},
      {"{1, 2, 3}[1]", "2"},
      {"{1, 2.0}", "vector<variant>{1, 2.0}"},
      {"{}", "vector<variant>{}"},
      {"$s.n", "3"},
      {"$s.add(4)", "7"},
      {"$vec.size()", "3"},
      {"@Go(b = 1, a = $i)", "@Go(a=4, b=1)"},
      {"@Go(a = nothing())", "?"},
      {"twice(2, nothing())", "?"},
      {"{1, nothing()}", "?"},
      {"$m::g", "11"},
      {"m::h()", "12"},
      {"$var = \"now a string\"", "\"now a string\""},
  };
  // The rows share one scope and its call log, so their order fixes the list compared below.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.text), c.result) << c.text;
  }
  // A call with an argument that gave nothing is not made.
  EXPECT_EQ(scope_.calls, (std::vector<std::string>{"S.add", "nothing()", "nothing()", "nothing()", "m::h()"}));
  EXPECT_EQ(scope_.ValueOf("var").ToDebugString(), "\"now a string\"");
}

TEST_F(ExprTreeTest, StoragePlacesAreChangedThroughTheirReferences) {
  // The postfix form gives the old value and the prefix form the new one: 4 with $i at 5, then 6.
  EXPECT_EQ(Run("$i++"), "4");
  EXPECT_EQ(scope_.ValueOf("i").GetInt(), 5);
  EXPECT_EQ(Run("++$i"), "6");
  EXPECT_EQ(Run("$f--"), "1.5");
  EXPECT_EQ(scope_.ValueOf("f").GetFloat(), 0.5);
  // Runs from the right: $a becomes 1 + 10 = 11, then $i becomes 6 + 11 = 17.
  EXPECT_EQ(Run("$i += $a += 10"), "17");
  EXPECT_EQ(scope_.ValueOf("a").GetInt(), 11);
  EXPECT_EQ(Run("$str += \"!\""), "\"ab!\"");

  // The conditional passes on the chosen variable itself, so $a is assigned when the condition
  // holds and $x when it does not.
  EXPECT_EQ(Run("($c ? $a : $x) = 100"), "100");
  EXPECT_EQ(Run("($b ? $a : $x) = 200"), "200");
  EXPECT_EQ(scope_.ValueOf("a").GetInt(), 100);
  EXPECT_EQ(scope_.ValueOf("x").GetInt(), 200);
  // This compiles, but the branch taken is a plain 5, so the missing storage place shows only at
  // run time.
  EXPECT_EQ(Run("($b ? $a : 5) = 1"), "run error");

  EXPECT_EQ(Run("$s.x = 9"), "9");
  EXPECT_EQ(scope_.ValueOf("s").ToDebugString(), "S{n=3, x=9}");
  EXPECT_EQ(Run("$vec[1] *= 5"), "10");
  EXPECT_EQ(Run("$vec.push_back(4)"), "?");
  EXPECT_EQ(scope_.ValueOf("vec").ToDebugString(), "vector<int>{1, 10, 3, 4}");
  EXPECT_EQ(Run("{1, 2}[0] = 5"), "type error");
}

TEST_F(ExprTreeTest, BothOperandsOfTheLogicalOperatorsRun) {
  scope_.functions["yes"] = {CScriptType(kKindBool), true, [](const auto&) { return MakeBoolValue(true); }};
  // The left operand already settles both results, yet yes() is called each time, as the two log
  // entries show.
  EXPECT_EQ(Run("$b && yes()"), "false");
  EXPECT_EQ(Run("$c || yes()"), "true");
  EXPECT_EQ(scope_.calls, (std::vector<std::string>{"yes()", "yes()"}));
}

// The right operand, a value or an argument may remove the storage place that an earlier operand names: the
// earlier value is read, or the storage place found, only when that can no longer happen.
TEST_F(ExprTreeTest, StoragePlacesOutliveWhatRunsAfterThem) {
  // The 1 is read before clearVec() empties the vector, giving 1 + 10 = 11.
  EXPECT_EQ(Run("$vec[0] + clearVec()"), "11");
  scope_.Declare("vec", IntVector({1, 2, 3}));
  // The value is worked out first, so element 1 is looked up in a vector that is empty by then.
  EXPECT_EQ(Run("$vec[1] = clearVec()"), "run error");
  scope_.Declare("vec", IntVector({1, 2, 3}));
  EXPECT_EQ(Run("$vec[1] = $vec[0] + 5"), "6");
  // Gives 1 + 5 = 6; a left operand read after the assignment would give 10.
  EXPECT_EQ(Run("$a + ($a = 5)"), "6");

  // A method's object is found after arguments that could remove it.
  CScriptType vectors(kKindVector);
  vectors.AddElementType(VectorOf(kKindInt));
  CScriptValue nested(vectors);
  nested.GetVector()->PushBack(IntVector({1}));
  scope_.Declare("vecs", nested);
  scope_.functions["clearVecs"] = {CScriptType(kKindInt), true, [this](const auto&) {
                                     scope_.variables.at("vecs").GetValue().GetVector()->Clear();
                                     return MakeIntValue(1);
                                   }};
  // The argument empties the outer vector, so $vecs[0] no longer exists when the method needs it.
  // The next two calls start from that empty vector.
  EXPECT_EQ(Run("$vecs[0].push_back(clearVecs())"), "run error");
  EXPECT_EQ(Run("$vecs.push_back({2})"), "?");
  EXPECT_EQ(Run("$vecs[0].push_back(5)"), "?");
  EXPECT_EQ(scope_.ValueOf("vecs").ToDebugString(), "vector<vector<int>>{vector<int>{2, 5}}");
}

TEST_F(ExprTreeTest, QueriesOfTheTree) {
  const std::pair<const char*, bool> constants[] = {
      {"1 + 2 * 3", true}, {"{1, {2}}", true},    {"@C(a = -1)", true}, {"$i + 1", false},
      {"rand()", false},   {"$c ? 1 : 2", false}, {"{}", true},
  };
  for (const auto& [text, constant] : constants) {
    EXPECT_EQ(Compile(text).GetRoot()->IsConstant(), constant) << text;
  }
  // A node also reports the effects of its parts: twice is declared free of them, but
  // twice(side()) is not. The method call $vec.size() counts as having effects too.
  const std::pair<const char*, bool> effects[] = {
      {"$i + 1", false},     {"$i = 1", true},        {"$i++", true},         {"side()", true},
      {"pure()", false},     {"twice(side())", true}, {"srand(1)", true},     {"rand()", false},
      {"$vec.size()", true}, {"{side()}", true},      {"@C(a = $i++)", true}, {"Operate(\"1\")", true},
  };
  for (const auto& [text, sideEffects] : effects) {
    // Needs the environment, unlike IsConstant, because the flag of a script function lives in the
    // scope.
    EXPECT_EQ(Compile(text).GetRoot()->HasSideEffects(env_), sideEffects) << text;
  }
  EXPECT_EQ(Compile("1").GetRoot()->GetNodeKind(), ExprNodeKind::Value);
  EXPECT_EQ(Compile("$i = 2").GetRoot()->GetNodeKind(), ExprNodeKind::Assign);
}

TEST_F(ExprTreeTest, HandlesShareTheirTree) {
  const CScriptExpr first = Compile("$i + 1");
  CScriptExpr second;
  second = first;
  EXPECT_EQ(second.GetRoot(), first.GetRoot());
  EXPECT_EQ(second.ToString(), "($i+1)");
  EXPECT_EQ(second.EvaluateValue(env_).GetInt(), 5);

  const CScriptExpr empty;
  EXPECT_EQ(empty.ToString(), "");
  EXPECT_EQ(empty.GetResultType().GetKind(), kKindNone);
  EXPECT_THROW(empty.Evaluate(env_), CException_Operate);
}

TEST_F(ExprTreeTest, NamesBindToTheScopeFirstAndThenToTheBuiltIns) {
  EXPECT_EQ(Run("abs(-3)"), "3");
  // Run compiles the text anew, so the scope's function takes over from the built-in one from here
  // on.
  scope_.functions["abs"] = {CScriptType(kKindInt), false, [](const auto&) { return MakeIntValue(42); }};
  EXPECT_EQ(Run("abs(-3)"), "42");
  EXPECT_EQ(scope_.calls, (std::vector<std::string>{"abs(-3)"}));

  // Without scopes only the built-in functions are known.
  CExprEnvironment bare;
  EXPECT_EQ(CompileExpressionText(bare, "abs(-3)").EvaluateValue(bare).GetInt(), 3);
  EXPECT_TRUE(CompileExpressionText(bare, "$i").IsEmpty());
  EXPECT_TRUE(CompileExpressionText(bare, "$s.add(1)").IsEmpty());
  CScriptStruct members;
  CScriptValue result;
  EXPECT_THROW(bare.CallByName(result, members, "S", CCallRecord("add", "")), CException_Operate);
}

// A context that evaluates in the test environment.
class CTestContext final : public standin::Context {
 public:
  // Keeps a reference, so the environment must outlive the context.
  explicit CTestContext(CExprEnvironment& env) : env_(env) {}
  CScriptVariable Evaluate(const CScriptExpr& expression) override { return expression.Evaluate(env_); }

 private:
  CExprEnvironment& env_;
};

TEST_F(ExprTreeTest, CallTemplatesKeepTheWrittenOrder) {
  CScriptCall call("Go");
  call.AddArg("b", Compile("$i + 1"));
  call.AddValueArg("a", MakeStringValue("x"));
  EXPECT_EQ(call.ToSource(), "@Go(b=($i+1), a=\"x\")");
  ASSERT_EQ(call.GetArgCount(), 2);
  EXPECT_EQ(call.GetArgAt(0)->GetType().GetKind(), kKindInt);
  EXPECT_EQ(call.GetArgAt(2), nullptr);

  CTestContext context(env_);
  // Starts with another name and argument to show that Evaluate replaces both.
  CScriptCommand command("old");
  command.AddInt("stale", 1);
  call.Evaluate(context, command);
  EXPECT_EQ(command.ToSource(), "@Go(b=5, a=\"x\")");

  // As a node the arguments go in name order, sharing the template's expressions.
  const CScriptExpr asNode = MakeScriptExpr(env_, call.MakeNode());
  EXPECT_EQ(asNode.ToString(), "@Go(a=\"x\",b=($i+1))");
  EXPECT_EQ(asNode.EvaluateValue(env_).ToDebugString(), "@Go(a=\"x\", b=5)");

  const CScriptCall copy(command);
  EXPECT_EQ(copy.ToSource(), "@Go(b=5, a=\"x\")");

  // An argument that evaluates to nothing is an internal error here, while the same command
  // written as an expression gives an empty value.
  CScriptCall empty("Go");
  empty.AddArg("a", Compile("nothing()"));
  ExpectInternalError([&] { empty.Evaluate(context, command); }, 20694, 188);
}

TEST_F(ExprTreeTest, HandleNodesForwardToTheirExpression) {
  const CExprHandleNode handle(Compile("$i * 2"));
  EXPECT_EQ(handle.GetSourceText(), "($i*2)");
  EXPECT_EQ(handle.GetResultType(env_).GetKind(), kKindInt);
  EXPECT_FALSE(handle.IsConstant());
  EXPECT_EQ(handle.Evaluate(env_).Value().GetInt(), 8);
  EXPECT_EQ(handle.GetNodeKind(), ExprNodeKind::Handle);
  // The braces matter: with round brackets this line would declare a function.
  const CExprHandleNode empty{CScriptExpr()};
  EXPECT_EQ(empty.GetSourceText(), "");
  EXPECT_THROW(empty.Evaluate(env_), CException_Operate);
}

}  // namespace

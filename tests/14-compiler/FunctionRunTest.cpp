/*
 * Runs script functions and single flow statements on a small context and checks results,
 * positions and variable levels. Blocks come either from compiled text or from actions appended by
 * hand, and RunFunction passes statements to the context, which sorts them by category.
 * Expressions evaluated there find their variables in the context's own table. The context is
 * shared by the runs within a test, so the tests check that the levels are empty again after
 * success and after failure alike.
 */
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptVector.h"
#include "05-script/StandInContext.h"
#include "10-action/flow/CBranchAction.h"
#include "10-action/flow/CDeclareAction.h"
#include "10-action/flow/CDelayAction.h"
#include "10-action/flow/CJumpToIndexAction.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CScopeAction.h"
#include "10-action/flow/CSwitchAction.h"
#include "10-action/flow/LabelControlActions.h"
#include "CompilerTestSupport.h"

namespace {

// Runs statements on its own variable table: expressions see the table's variables, statements run by category.
class CRunContext final : public standin::Context, public CVariableScope {
 public:
  // Passing this as the variable scope is what lets an expression reach ResolveVariable, and so
  // the variables that earlier statements declared.
  CScriptVariable Evaluate(const CScriptExpr& expression) override {
    CExprEnvironment env(nullptr, this);
    return expression.Evaluate(env);
  }
  // Statement actions get the whole context, because they need variables or evaluation; flow
  // actions get just the handler position they move. An action of neither category is counted and
  // otherwise ignored.
  void ExecuteStatement(const CScriptValue&, CAction& action) override {
    ++executed;
    if (auto* statement = dynamic_cast<CScriptStatementAction*>(&action)) {
      statement->Execute(*this);
    } else if (auto* flow = dynamic_cast<CFlowAction*>(&action)) {
      flow->Execute(GetHandlerRef());
    }
  }
  void ReturnFromLabel() override { ++returns; }
  // Looks up the last part of the name alone, so a qualifier makes no difference here. The result
  // is null when the table has no such variable.
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override { return GetVariableTable().Find(name.name); }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

  int executed = 0;
  int returns = 0;
};

// Compiles one expression. A text that names a variable, such as "$n = 4.5", is given a scope to
// find it in; constant texts do without one.
CScriptExpr Expr(const std::string& text, CVariableScope* scope = nullptr) {
  CExprEnvironment env(nullptr, scope);
  return CompileExpressionText(env, text);
}

class FunctionRunTest : public CompilerTest {
 protected:
  // Compiles the text and returns the named function from it. Each call replaces module_, so a
  // reference from an earlier call must not be used after the next one.
  const CCompiledBlock& Function(const std::string& text, const char* name) {
    module_ = Compile(text);
    const CCompiledBlock* function = module_->GetScope().FindFunction(name);
    EXPECT_NE(function, nullptr);
    return *function;
  }

  std::unique_ptr<CCompiledModule> module_;
  CRunContext context_;
};

// Traces 2 and 3 through the body: $c is 5 and the result 10. The empty level list afterwards
// shows that returning from inside the body still closes its scopes.
TEST_F(FunctionRunTest, RunsToItsReturnWithScopesClosed) {
  const CCompiledBlock& sum = Function("function int sum(int $a, int $b) { int $c = $a + $b; return $c * 2; }", "sum");
  const std::vector<CScriptValue> args{MakeIntValue(2), MakeIntValue(3)};
  EXPECT_EQ(sum.RunFunction(context_, args).GetInt(), 10);
  EXPECT_TRUE(context_.GetVariableTable().GetLevels().empty());

  // Arguments that do not fit the parameters.
  EXPECT_THROW(sum.RunFunction(context_, std::vector<CScriptValue>{MakeIntValue(2)}), CException_Operate);
  // The string "3" is not converted to fit the int parameter; the call is refused.
  EXPECT_THROW(sum.RunFunction(context_, std::vector<CScriptValue>{MakeIntValue(2), MakeStringValue("3")}),
               CException_Operate);
  // Refused calls must leave no half-bound level behind, or the next run on this context would
  // start inside it.
  EXPECT_TRUE(context_.GetVariableTable().GetLevels().empty());

  // A variant function returns whatever it is given; a void one nothing.
  const CCompiledBlock& echo = Function("function variant echo(variant $v) { return $v; }", "echo");
  EXPECT_EQ(echo.RunFunction(context_, std::vector<CScriptValue>{MakeStringValue("x")}).GetString(), "x");
  const CCompiledBlock& nothing = Function("function void nothing() { int $x = 1; }", "nothing");
  EXPECT_EQ(nothing.RunFunction(context_, {}).GetKind(), kKindVoid);
}

// Conditions that compare a string with the empty string compile in every form and decide both ways.
TEST_F(FunctionRunTest, ConditionsCompareWithTheEmptyString) {
  // The empty string stands on either side, under a negation and inside a longer condition, so
  // each form is compiled and run separately.
  for (const char* condition : {"$s != \"\"", "\"\" != $s", "!($s == \"\")", "$s != \"\" && true"}) {
    SCOPED_TRACE(condition);
    const CCompiledBlock& filled = Function(
        std::string("function bool filled(string $s) { if (") + condition + ") { return true; } return false; }",
        "filled");
    EXPECT_TRUE(filled.RunFunction(context_, std::vector<CScriptValue>{MakeStringValue("a")}).GetBool());
    EXPECT_FALSE(filled.RunFunction(context_, std::vector<CScriptValue>{MakeStringValue("")}).GetBool());
  }
  // No form may show an error box, neither while compiling nor while running.
  EXPECT_TRUE(Recorded().empty());
}

// Offsets count from the statement after the current one. The branch at 1 skips 2, the switch at 3
// skips 4, and the jump at 5 skips 6, so statement 7 returns 5. Any other result names the step
// that went wrong: 1 for the branch, 2 for the switch, 4 for the jump.
TEST_F(FunctionRunTest, JumpsMoveItsOwnIndexAndAWrongResultTypeFailsAfterTheBody) {
  // false branch skips one statement; the switch takes its first matching case.
  CCompiledBlock block;
  block.SetReturnType(CScriptType(kKindInt));
  block.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kOpenCall, 0));
  block.AppendStatement(std::make_unique<CBranchAction>(Expr("1 == 2"), 1));
  block.AppendStatement(std::make_unique<CReturnValueAction>(Expr("1")));
  auto choice = std::make_unique<CSwitchAction>(Expr("3"));
  // Two cases match 3. The first has offset 1; taking the second, or the default, would fall
  // through to the statement that returns 2.
  choice->AddCase(MakeIntValue(3), 1);
  choice->AddCase(MakeIntValue(3), 0);
  choice->SetDefaultOffset(0);
  block.AppendStatement(std::move(choice));
  block.AppendStatement(std::make_unique<CReturnValueAction>(Expr("2")));
  block.AppendStatement(std::make_unique<CJumpToIndexAction>(1, true));
  block.AppendStatement(std::make_unique<CReturnValueAction>(Expr("4")));
  block.AppendStatement(std::make_unique<CReturnValueAction>(Expr("5")));
  EXPECT_EQ(block.RunFunction(context_, {}).GetInt(), 5);

  // The same body now produces an int for a string function. The type is compared once the body
  // has finished, and the levels must be closed even though the call throws.
  block.SetReturnType(CScriptType(kKindString));
  EXPECT_THROW(block.RunFunction(context_, {}), CException_Operate);
  EXPECT_TRUE(context_.GetVariableTable().GetLevels().empty());
}

TEST_F(FunctionRunTest, AnEndlessFunctionShowsTheInfiniteLoopReport) {
  CCompiledBlock block;
  block.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kOpenCall, 0));
  // While this statement runs the index is already 2, so an offset of -1 leads back to 1, the jump
  // itself.
  block.AppendStatement(std::make_unique<CJumpToIndexAction>(-1, true));
  // The report asks a question, so its answer has to be queued before the run; with No the run
  // ends in an abort.
  boxes_.QueueAnswer(platform::IDNO);
  EXPECT_THROW(block.RunFunction(context_, {}), CException_Abort);
  ASSERT_FALSE(Recorded().empty());
  EXPECT_EQ(Recorded().front(), (Box{"InfiniteLoop Error", 20550, 331}));
  // Just the scope statement reached the context: RunFunction follows the jump on its own index
  // and never hands it to ExecuteStatement.
  EXPECT_EQ(context_.executed, 1);
  EXPECT_TRUE(context_.GetVariableTable().GetLevels().empty());
}

// Arguments are matched by name, not by position. The given 5 replaces the default of $a, $v takes
// a string because it is a variant, and $s, which the call leaves out, keeps its default "d".
TEST_F(FunctionRunTest, LabelArgumentsBindToParametersByName) {
  module_ = Compile("motion m(int $a = 1, variant $v, string $s = \"d\") { }");
  const CCompiledBlock& label = *module_->GetScope().FindMotion("m");
  CScriptCommand call("m");
  call.AddInt("a", 5);
  call.AddString("v", "any");
  label.BindCallArguments(context_, call);
  CScriptVariableTable& variables = context_.GetVariableTable();
  EXPECT_EQ(variables.Find("a")->GetValue().GetInt(), 5);
  EXPECT_EQ(variables.Find("v")->GetValue().GetString(), "any");
  EXPECT_EQ(variables.Find("s")->GetValue().GetString(), "d");
  variables.PushLevel();  // the label's first statement takes the reserved level
  variables.PopLevel();

  boxes_.Clear();
  CScriptCommand unknown("m");
  // The motion has no parameter $b, and an unknown name is refused instead of being bound to the
  // first free parameter.
  unknown.AddInt("b", 1);
  EXPECT_THROW(label.BindCallArguments(context_, unknown), CException_Abort);
  CScriptCommand wrong("m");
  wrong.AddString("a", "1");
  // Empties the table so that the second refused call starts without anything from the calls
  // before it.
  variables.Clear();
  EXPECT_THROW(label.BindCallArguments(context_, wrong), CException_Abort);
  EXPECT_EQ(Recorded(), (std::vector<Box>{{"Internal Error", 20550, 279}, {"Internal Error", 20550, 288}}));
}

TEST_F(FunctionRunTest, FlowStatementsActOnTheContext) {
  CHandlerRef& position = context_.GetHandlerRef();
  // The jumps below change the current entry of the position, so one has to be entered first.
  position.CallFar(CPath("script\\a.txt"), "label");
  position.GetCurrent()->index = 5;  // the statement at 4 runs
  // Relative: 5 + 3 = 8, counted from the statement after the running one. The false flag in the
  // next jump makes 2 an absolute index.
  CJumpToIndexAction(3, true).Execute(position);
  EXPECT_EQ(position.GetCurrent()->index, 8);
  CJumpToIndexAction(2, false).Execute(position);
  EXPECT_EQ(position.GetCurrent()->index, 2);
  CDelayAction(250).Execute(position);
  EXPECT_EQ(position.GetWaitCounter(), 250);

  // A false branch skips; a true one goes on.
  CBranchAction(Expr("false"), 4).Execute(context_);
  EXPECT_EQ(position.GetCurrent()->index, 6);
  CBranchAction(Expr("true"), 4).Execute(context_);
  EXPECT_EQ(position.GetCurrent()->index, 6);

  // Scopes, and declarations sized by their dimensions.
  CScopeAction(CScopeAction::kOpenCall, 0).Execute(context_);
  CScopeAction(CScopeAction::kOpenBlock, 1).Execute(context_);
  CScriptType grid(kKindVector);
  // The grid is a vector of int vectors, and the dimensions {2, 3} are read from the outside in:
  // two rows of three elements each.
  grid.AddElementType(CScriptType::MakeContainer(kKindVector, kKindInt));
  CDeclareAction("grid", grid, CScriptExpr(), {2, 3}).Execute(context_);
  const CScriptVector* rows = context_.GetVariableTable().Find("grid")->GetValue().GetVector();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Size(), 2);
  EXPECT_EQ(rows->At(1)->GetVector()->Size(), 3);
  // A declaration converts where a call argument would not: the int 2 is stored in the float
  // variable as 2.0.
  CDeclareAction("n", CScriptType(kKindFloat), Expr("2"), {}).Execute(context_);
  EXPECT_EQ(context_.GetVariableTable().Find("n")->GetValue().GetFloat(), 2.0);
  COperateAction(Expr("$n = 4.5", &context_)).Execute(context_);
  EXPECT_EQ(context_.GetVariableTable().Find("n")->GetValue().GetFloat(), 4.5);
  // Closing the block removes grid, which was declared inside it, while the call level stays open
  // until kCloseCall.
  CScopeAction(CScopeAction::kCloseBlocks, 1).Execute(context_);
  EXPECT_EQ(context_.GetVariableTable().Find("grid"), nullptr);
  CScopeAction(CScopeAction::kCloseCall, 0).Execute(context_);
  EXPECT_TRUE(context_.GetVariableTable().GetLevels().empty());

  boxes_.Clear();
  // A condition has to be a bool, so the int 1 does not count as true; likewise the delay below
  // refuses a string. Both show an internal error and abort.
  EXPECT_THROW(CBranchAction(Expr("1"), 1).Execute(context_), CException_Abort);
  EXPECT_THROW(CDelayExprAction(Expr("\"x\"")).Execute(context_), CException_Abort);
  EXPECT_EQ(Recorded(), (std::vector<Box>{{"Internal Error", 20327, 59}, {"Internal Error", 20363, 61}}));
}

}  // namespace

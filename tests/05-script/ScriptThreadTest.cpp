#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "05-script/CDecorRef.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptVector.h"
#include "05-script/ScriptEngineServices.h"
#include "09-scene/threads/CScriptThread.h"
#include "RuntimeStandIns.h"
#include "ScriptTestSupport.h"

namespace {

using namespace standin;

constexpr const char* kScriptThreadMain = "Z:\\game\\main.s";
constexpr const char* kOther = "Z:\\game\\other.s";

// Gives each test a fresh host with one module, main_, whose scope serves as the owner's label
// scope, so a thread added without a module path finds its labels there.
class ScriptThreadTest : public ScriptBoxTest {
 protected:
  ScriptThreadTest() : main_(host_.modules.Add(kScriptThreadMain)) { host_.labelScope = &main_.scope; }

  // A statement that records its mark with the frame it ran in.
  std::unique_ptr<CAction> Mark(std::string mark) {
    // frame_ is read when the statement runs, not when the label is built, so "after@1" means the
    // first Frame call and "@0" a run inside Add.
    return Do([this, mark](CScriptContext&) { marks_.push_back(mark + "@" + std::to_string(frame_)); });
  }

  // Hands the thread to the list, which starts it before this returns. The reference is taken
  // before the move and is valid only until the list removes the thread, whether by name, by
  // replacement or in an update after it has ended.
  CScriptThread& Add(const char* name, const char* label, const char* module = "") {
    auto thread = std::make_unique<CScriptThread>(host_, CPath(module), CScriptCommand(label));
    CScriptThread& added = *thread;
    host_.threads.AddNamed(std::move(thread), name);
    return added;
  }

  void Frame(std::uint32_t ms) {
    // Counting up first makes marks set during this update carry its number; 0 is left for runs
    // before the first frame.
    ++frame_;
    host_.threads.Update(ms);
  }

  // Declared before main_, because main_ is bound to a module that host_ creates and members are
  // initialised in declaration order.
  Host host_;
  Module& main_;
  std::vector<std::string> marks_;
  int frame_ = 0;
};

TEST_F(ScriptThreadTest, WaitShorterThanTheFrameBudgetRunsOnInTheSameFrame) {
  AddLabel(main_.scope, "Main",
           Actions(Mark("begin"), std::make_unique<Delay>(100), Mark("after"), std::make_unique<Delay>(150),
                   Mark("within budget"), std::make_unique<Delay>(1), Mark("next frame")));
  Add("", "Main");
  EXPECT_EQ(marks_, (std::vector<std::string>{"begin@0"}));  // the start runs the label up to its first wait
  // 250 ms pay for the 100 ms wait and then exactly for the 150 ms one, so the statement after it
  // still runs; the last 1 ms wait finds nothing left.
  Frame(250);
  EXPECT_EQ(marks_, (std::vector<std::string>{"begin@0", "after@1", "within budget@1"}));
  Frame(1);
  EXPECT_EQ(marks_.back(), "next frame@2");
  EXPECT_EQ(host_.threads.Count(), 0);
}

TEST_F(ScriptThreadTest, WaitOverSeveralFramesResumesInTheFourth) {
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(100), Mark("after")));
  CScriptThread& thread = Add("", "Main");
  for (int i = 0; i < 3; ++i) {
    Frame(30);
    EXPECT_TRUE(marks_.empty());
    EXPECT_FALSE(thread.IsIdle());
  }
  // Three frames of 30 ms take 90 off the 100, leaving 10; the fourth frame covers that, so the
  // mark carries 4.
  EXPECT_EQ(thread.GetHandlerRef().GetWaitCounter(), 10);
  Frame(30);
  EXPECT_EQ(marks_, (std::vector<std::string>{"after@4"}));
}

TEST_F(ScriptThreadTest, TheListNamesTheNearestThreadEvent) {
  AddLabel(main_.scope, "Long", Actions(std::make_unique<Delay>(100), Mark("long")));
  AddLabel(main_.scope, "Short", Actions(std::make_unique<Delay>(30), Mark("short")));
  AddLabel(main_.scope, "Held", Actions(std::make_unique<Hold>(), Mark("held")));
  Add("held", "Held");
  EXPECT_EQ(host_.threads.GetNextEventTime(), 0u);  // a wait for an event names no moment
  Add("long", "Long");
  Add("short", "Short");
  // The held thread is still listed but does not pull the result to 0; the nearer of 100 and 30
  // counts.
  EXPECT_EQ(host_.threads.GetNextEventTime(), 30u);
  Frame(10);
  EXPECT_EQ(host_.threads.GetNextEventTime(), 20u);
  Frame(20);
  EXPECT_EQ(marks_, (std::vector<std::string>{"short@2"}));
  // The 30 ms thread is done, and the long wait has 100 - 10 - 20 = 70 ms left.
  EXPECT_EQ(host_.threads.GetNextEventTime(), 70u);
  host_.threads.DeleteNodeList();
  EXPECT_EQ(host_.threads.Count(), 0);
  EXPECT_EQ(host_.threads.Find("long"), nullptr);
}

TEST_F(ScriptThreadTest, ThreadThatEndsAtOnceIsRemovedAfterItsRunWithOneEnd) {
  AddLabel(main_.scope, "Main", Actions(Mark("only")));
  Add("quick", "Main");
  // The label ran to its end inside Add, yet the thread stays listed until the next update removes
  // it.
  EXPECT_EQ(host_.threads.Count(), 1);
  Frame(16);
  EXPECT_EQ(host_.threads.Count(), 0);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"start quick", "end quick"}));
  EXPECT_EQ(marks_, (std::vector<std::string>{"only@0"}));
}

TEST_F(ScriptThreadTest, NamedThreadReplacesTheOlderOneBeforeItStarts) {
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(1000)));
  CScriptThread& first = Add("worker", "Main");
  Add("", "Main");
  EXPECT_EQ(host_.threads.Find("worker"), &first);
  // Adding under a used name ends and removes the older thread before the new one starts, so first
  // must not be used from here on.
  CScriptThread& second = Add("worker", "Main");
  EXPECT_EQ(host_.threads.Find("worker"), &second);
  EXPECT_EQ(host_.threads.Count(), 2);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"start worker", "start ", "end worker", "start worker"}));
  host_.threads.RemoveByName("nobody");
  EXPECT_EQ(host_.threads.Count(), 2);
}

TEST_F(ScriptThreadTest, ThreadMayDeleteItselfWhileRunning) {
  AddLabel(main_.scope, "Main",
           Actions(std::make_unique<Delay>(5), Do([this](CScriptContext&) { host_.threads.RemoveByName("self"); }),
                   Mark("after delete")));
  Add("self", "Main");
  // 10 ms cover the 5 ms wait, so the removal is called from inside the thread's own update; the
  // object has to stay usable until that run unwinds, and the remaining statement is dropped.
  Frame(10);
  EXPECT_EQ(host_.threads.Count(), 0);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"start self", "end self"}));
  EXPECT_TRUE(marks_.empty());
}

TEST_F(ScriptThreadTest, InfiniteLoopReportAfterExactlyAMillionStatements) {
  // The answer has to be queued before Add, because the loop runs inside it and the box appears
  // before it returns.
  boxes_.QueueAnswer(platform::IDYES);
  int statements = 0;
  int seenBeforeBox = -1;
  // [count, loop]: the count step is every odd statement.
  AddLabel(main_.scope, "Main",
           Actions(Do([&](CScriptContext& context) {
                     ++statements;
                     if (boxes_.Boxes().empty()) {
                       seenBeforeBox = statements;
                     } else {
                       // Once the box has been answered, this ends the pass; the label has no wait
                       // that would otherwise let Add return.
                       context.BreakFrame();
                     }
                   }),
                   std::make_unique<Loop>()));
  Add("", "Main");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "InfiniteLoop Error");
  EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 20650);
  EXPECT_EQ(boxes_.Boxes()[0].line, 106);
  // Count steps 1..499,999 ran before the report (statements 1 to 999,999); the report follows statement
  // 1,000,000, the loop jump after count step 500,000.
  EXPECT_EQ(seenBeforeBox, 500000);
  EXPECT_EQ(host_.breaks, 1);
}

TEST_F(ScriptThreadTest, LabelCallingItselfWithoutWaitStaysOffTheStack) {
  int calls = 0;
  AddLabel(main_.scope, "R",
           Actions(Do([&](CScriptContext& context) {
                     // The count includes the call made by the thread's start. Breaking the frame
                     // at 100,000 ends the pass, so that Add can return.
                     if (++calls == 100000) {
                       context.BreakFrame();
                     }
                   }),
                   Do([](CScriptContext& context) { context.CallLabel(CScriptCommand("R")); })));
  CScriptThread& thread = Add("r", "R");
  EXPECT_EQ(calls, 100000);
  // Each unfinished call keeps a frame on the script call stack, here 100,000 of them above the
  // base and the module frame. The same depth nested on the native stack could overflow it.
  EXPECT_GT(thread.GetCallStack().GetDepth(), 100000);
}

TEST_F(ScriptThreadTest, ThreadInTheOwnersModuleSeesItsMembersAndFunctions) {
  main_.variables["g"] = TypedInt(1);
  host_.members["m"] = TypedInt(2);
  CStatementBlockMap::mapped_type method = std::make_unique<Block>(
      CScriptType(kKindInt), [](CScriptContext&, std::span<const CScriptValue>) { return MakeIntValue(5); });
  main_.scope.functions["f"] = std::move(method);
  // The owner's locals are never visible to the thread.
  host_.GetVariableTable().PushLevel();
  host_.GetVariableTable().Declare("own", TypedInt(3));
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(10)));
  CScriptThread& thread = Add("t", "Main");

  auto value = [&](const char* name) {
    CScriptTypedValue* v = thread.ResolveVariable(CQualifiedName(name, ""));
    // -1 stands for a name that did not resolve; none of the values looked up here is negative.
    return v != nullptr ? v->GetValue().GetInt() : -1;
  };
  EXPECT_EQ(value("g"), 1);
  EXPECT_EQ(value("m"), 2);
  EXPECT_EQ(value("own"), -1);
  EXPECT_EQ(value("$share"), 99);  // the owner's outward chain

  CScriptValue out;
  EXPECT_TRUE(thread.HasFunction(CQualifiedName("f", "")));
  thread.CallFunction(out, CCallRecord("f", ""));
  EXPECT_EQ(out.GetInt(), 5);
  EXPECT_TRUE(thread.HasFunction(CQualifiedName("Outer", "")));
  EXPECT_EQ(thread.GetFunctionType(CQualifiedName("Outer", ""), {}).GetKind(), kKindInt);
  // Outer is not in the module's scope, so the call goes on to the owner, which logs it and
  // returns 7.
  thread.CallFunction(out, CCallRecord("Outer", ""));
  EXPECT_EQ(out.GetInt(), 7);
  EXPECT_EQ(host_.events.back(), "outer Outer at root");
  bool sideEffects = false;
  EXPECT_TRUE(thread.HasSideEffects(CQualifiedName("Outer", ""), sideEffects));
  EXPECT_TRUE(sideEffects);
  EXPECT_FALSE(thread.HasFunction(CQualifiedName("nothing", "")));
  EXPECT_EQ(thread.GetCompileLevel(), 600);
}

TEST_F(ScriptThreadTest, ThreadWithItsOwnModuleBindsTheStartArguments) {
  Module& other = host_.modules.Add(kOther);
  std::int32_t seen = 0;
  Block& label = AddLabel(
      other.scope, "Go",
      Actions(Do([&](CScriptContext& context) { seen = context.GetVariableTable().Find("n")->GetValue().GetInt(); })));
  // The default of 1 gives way to the 42 passed in the call; seeing 1 would mean that the
  // arguments were not bound.
  label.parameters.emplace_back("n", TypedInt(1));
  CScriptCommand call("Go");
  call.AddInt("n", 42);
  auto thread = std::make_unique<CScriptThread>(host_, CPath(kOther), call);
  host_.threads.Add(std::move(thread));
  EXPECT_EQ(seen, 42);
  EXPECT_EQ(host_.events.front(), std::string("load ") + kOther);
}

TEST_F(ScriptThreadTest, FarCallFromTheOwnersModuleReturnsToTheCaller) {
  Module& other = host_.modules.Add(kOther);
  AddLabel(other.scope, "Sub", Actions(Mark("sub")));
  AddLabel(main_.scope, "Main",
           Actions(Do([](CScriptContext& context) { context.CallLabelIn(CPath(kOther), CScriptCommand("Sub")); }),
                   Mark("back")));
  CScriptThread& thread = Add("t", "Main");
  // Both marks carry 0: the far call and the return to Main happen in the same run inside Add,
  // with no frame between them.
  EXPECT_EQ(marks_, (std::vector<std::string>{"sub@0", "back@0"}));
  EXPECT_TRUE(thread.IsIdle());
}

TEST_F(ScriptThreadTest, WaiterHoldsUntilReleasedAndSeesTheRestOfTheFrame) {
  int steps = 0;
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Hold>(&steps), Mark("released")));
  CScriptThread& thread = Add("w", "Main");
  EXPECT_FALSE(thread.IsActive());
  EXPECT_TRUE(thread.IsWaitBlocking());
  Frame(16);
  Frame(16);
  EXPECT_TRUE(marks_.empty());
  EXPECT_GE(steps, 2);
  // A finished action reaches the waiter and then the owner; the waiter ends itself in its next step.
  // While inactive the thread only steps its waiter after the pass, so the next statement runs a frame later.
  thread.OnActionFinished(nullptr, 2);
  Frame(16);
  EXPECT_FALSE(thread.IsWaitBlocking());
  EXPECT_TRUE(marks_.empty());
  Frame(16);
  EXPECT_EQ(marks_, (std::vector<std::string>{"released@4"}));
}

TEST_F(ScriptThreadTest, StatementsReachNodesByPathAndOtherCategoriesTheOwner) {
  CTestNode child("a", "a");
  host_.root.children.push_back(&child);
  auto nodeAction = Do([](CScriptContext&) {});
  CAction* action = nodeAction.get();
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(1000)));
  CScriptThread& thread = Add("t", "Main");
  // A string target is resolved as a path from the host's root, while the decor value below names
  // the node directly; both add the action to the same child.
  thread.ExecuteStatement(MakeStringValue("a"), *action);
  EXPECT_EQ(child.actions, (std::vector<CAction*>{action}));

  CScriptValue decor;
  decor.SetDecor(CDecorRef(&child));
  thread.ExecuteStatement(decor, *action);
  EXPECT_EQ(child.actions, (std::vector<CAction*>{action, action}));

  // An action of category 4 does not go to a node: Execute passes it to the owner, which logs the
  // type code.
  class Other final : public CAction {
   public:
    std::unique_ptr<CAction> Clone() const override { return std::make_unique<Other>(); }
    int GetCategory() const override { return 4; }
    int GetTypeCode() const override { return 40017; }
  } opacity;
  thread.Execute(opacity);
  EXPECT_EQ(host_.events.back(), "owner executes 40017");
}

TEST_F(ScriptThreadTest, ResetAndStopLeaveTheThreadIdle) {
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(1000)));
  CScriptThread& thread = Add("t", "Main");
  EXPECT_TRUE(thread.IsBusy());
  EXPECT_EQ(thread.GetCallStack().GetDepth(), 3);  // base, module frame, label call
  EXPECT_EQ(thread.GetLabelScope(), &main_.scope);
  // Stop unwinds the call stack to its base frame and drops the label scope and the variable
  // levels; the object itself is still readable, and the next update leaves the list empty.
  thread.Stop();
  EXPECT_TRUE(thread.IsIdle());
  EXPECT_EQ(thread.GetLabelScope(), nullptr);
  EXPECT_EQ(thread.GetCallStack().GetDepth(), 1);
  EXPECT_TRUE(thread.GetVariableTable().GetLevels().empty());
  Frame(16);
  EXPECT_EQ(host_.threads.Count(), 0);
}

TEST_F(ScriptThreadTest, FrameBreakWaitsForMovieAndSoundSync) {
  struct Services final : CNeutralScriptEngineServices {
    bool movie = false;
    bool IsMoviePlaying() const override { return movie; }
  } services;
  // services is a local object, so the previous pointer has to be put back before the test
  // returns.
  IScriptEngineServices* previous = SetScriptEngineServices(&services);
  AddLabel(main_.scope, "Main", Actions(Do([](CScriptContext& context) { context.BreakFrame(); }), Mark("same pass")));
  services.movie = true;
  Add("", "Main");
  // While the movie plays, BreakFrame does not stop the pass: the next statement runs at once and
  // the host counts no break.
  EXPECT_EQ(marks_, (std::vector<std::string>{"same pass@0"}));
  EXPECT_EQ(host_.breaks, 0);
  services.movie = false;
  Add("", "Main");
  EXPECT_EQ(marks_.size(), 1u);
  EXPECT_EQ(host_.breaks, 1);
  SetScriptEngineServices(previous);
}

TEST_F(ScriptThreadTest, StartErrors) {
  ExpectInternalError([&] { Add("", "Main", "Z:\\game\\missing.s"); }, 20650, 37);
  host_.labelScope = nullptr;
  // Main exists for this case, so only the null scope can fail; the scope is set again for the
  // next one, where only the label is missing.
  AddLabel(main_.scope, "Main", Actions());
  ExpectInternalError([&] { Add("", "Main"); }, 20650, 140);
  host_.labelScope = &main_.scope;
  ExpectInternalError([&] { Add("", "NoSuchLabel"); }, 20650, 148);
}

// A script function run by the thread empties or grows the vector that an assignment or a method call targets: the
// element is found again after the value or arguments ran, and the operate error is raised when it is gone.
TEST_F(ScriptThreadTest, ElementTargetsAreFoundAgainAfterTheScriptFunctionsRun) {
  CScriptType nested(kKindVector);
  nested.AddElementType(VectorOf(kKindInt));
  // Restores both variables before each case, since a case may have emptied or grown them. v holds
  // 50 ints, so index 40 is valid; vv holds three such vectors, so a push to vv[1] lands at index
  // 50.
  const auto reset = [&] {
    CScriptValue ints(VectorOf(kKindInt));
    ints.GetVector()->Resize(50);
    CScriptValue vectors(nested);
    for (int i = 0; i < 3; ++i) {
      vectors.GetVector()->PushBack(ints);
    }
    main_.variables["v"] = CScriptTypedValue(VectorOf(kKindInt), ints);
    main_.variables["vv"] = CScriptTypedValue(nested, vectors);
  };
  const auto vector = [this](const char* name) { return main_.variables[name].GetValue().GetVector(); };
  main_.scope.functions["emptied"] =
      std::make_unique<Block>(CScriptType(kKindInt), [&](CScriptContext&, std::span<const CScriptValue>) {
        vector("v")->Clear();
        vector("vv")->Clear();
        return MakeIntValue(1);
      });
  // Grows both vectors: the assigned or pushed value still lands in the element the target names.
  main_.scope.functions["grown"] =
      std::make_unique<Block>(CScriptType(kKindInt), [&](CScriptContext&, std::span<const CScriptValue>) {
        // Growth from 50 to 5000 elements may move the storage, so a pointer to element 40 taken
        // before the call could be stale afterwards.
        vector("v")->Resize(5000);
        vector("vv")->Resize(5000);
        return MakeIntValue(5);
      });
  AddLabel(main_.scope, "Main", Actions(std::make_unique<Delay>(10)));
  CScriptThread& thread = Add("t", "Main");
  CExprEnvironment env(&thread, &thread);

  // The result, and where the value landed (null: nowhere to look).
  struct Case {
    const char* text;
    const char* result;
    std::function<const CScriptValue*()> landed;
  };
  const Case cases[] = {
      {"$v[40] = emptied()", "operate error", nullptr},
      {"$v[40] += emptied()", "operate error", nullptr},
      {"$vv[1].push_back(emptied())", "operate error", nullptr},
      {"$v[40] = grown()", "5", [&] { return vector("v")->At(40); }},
      {"$vv[1].push_back(grown())", "?", [&] { return vector("vv")->At(1)->GetVector()->At(50); }},
  };
  for (const Case& c : cases) {
    reset();
    const CScriptExpr expression = CompileExpressionText(env, c.text);
    ASSERT_NE(expression.GetRoot(), nullptr) << c.text;
    std::string result;
    try {
      result = expression.EvaluateValue(env).ToDebugString();
    } catch (const CException_Operate&) {
      // Turning the exception into text lets one comparison cover both outcomes.
      result = "operate error";
    }
    EXPECT_EQ(result, c.result) << c.text;
    if (c.landed) {
      const CScriptValue* landed = c.landed();
      ASSERT_NE(landed, nullptr) << c.text;
      EXPECT_EQ(landed->GetInt(), 5) << c.text;
    }
  }
}

}  // namespace

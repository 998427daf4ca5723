/*
 * Tests for the steps that walk a chain of script handler calls, collect pending loads and visit
 * the nodes behind handler values. The drain tests push calls onto the fixture's chain and let
 * DrainPendingCalls feed statements to a callback, which logs type codes and can change the chain
 * or end the walk while it runs. The collection test passes a plain statement list and compares
 * the pointers gathered. The last test runs a visitor over single and container values, then
 * checks the error raised for unsuitable ones.
 */
#include <gtest/gtest.h>

#include "05-script/CDecorRef.h"
#include "05-script/RuntimeStandIns.h"
#include "09-scene/node/HandlerReference.h"
#include "09-scene/tasks/IPendingLoad.h"
#include "09-scene/threads/HandlerDispatchSteps.h"

namespace {

using namespace standin;

// The module is registered and called under this same path, so the labels added to its scope are
// the ones the chain reaches.
constexpr const char* kMain = "Z:\\game\\main.s";

class HandlerDispatchTest : public ScriptBoxTest {
 protected:
  HandlerDispatchTest() : main_(modules_.Add(kMain)) {}

  // Prepares like the ready section does: flow statements act on the chain now, the others are recorded.
  std::function<void(const CStatement&)> Prepare() {
    // The code is logged before a flow action executes, so seen_ shows the statement that caused a
    // jump or wait ahead of whatever follows it. The lambda captures this, so the fixture must
    // outlive it.
    return [this](const CStatement& statement) {
      CAction* action = statement.GetAction();
      seen_.push_back(action->GetTypeCode());
      if (auto* flow = dynamic_cast<CFlowAction*>(action)) {
        flow->Execute(chain_);
      }
      // Code 1 is this fixture's signal to end the walk. DrainPendingCalls is given the same flag,
      // so clearing it here takes effect during the running drain.
      if (action->GetTypeCode() == 1) {
        dispatching_ = false;
      }
    };
  }

  // Must stay declared before main_, which is bound to the result of modules_.Add during
  // construction.
  ModuleSet modules_;
  Module& main_;
  CHandlerRef chain_;
  bool dispatching_ = true;
  std::vector<int> seen_;
};

// A statement action with a given type code only.
class Marker final : public CScriptStatementAction {
 public:
  explicit Marker(int code) : code_(code) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Marker>(code_); }
  int GetTypeCode() const override { return code_; }
  void Execute(CScriptContext&) const override {}

 private:
  int code_;
};

TEST_F(HandlerDispatchTest, DrainStopsAtAWaitAndResumesThroughSavedPositions) {
  AddLabel(main_.scope, "Outer", Actions(std::make_unique<Marker>(30100), std::make_unique<Marker>(30101)));
  AddLabel(main_.scope, "Inner",
           Actions(std::make_unique<Marker>(30200), std::make_unique<Delay>(5), std::make_unique<Marker>(30201)));
  // Inner is called last and so runs first; Outer waits beneath it until Inner has returned.
  chain_.CallFar(CPath(kMain), "Outer");
  chain_.CallFar(CPath(kMain), "Inner");
  DrainPendingCalls(chain_, modules_, dispatching_, Prepare());
  EXPECT_EQ(seen_, (std::vector<int>{30200, 10000}));  // the wait stops the walk
  EXPECT_FALSE(chain_.IsDisabled());

  // Uses up the full 5 given to Delay, so the next drain can go on behind it instead of stopping
  // again.
  chain_.ConsumeWait(5);
  seen_.clear();
  DrainPendingCalls(chain_, modules_, dispatching_, Prepare());
  // The rest of Inner with its label return, then Outer from its start, then nothing left: the chain resets.
  EXPECT_EQ(seen_, (std::vector<int>{30201, 30023, 30100, 30101, 30023}));
  EXPECT_TRUE(chain_.IsDisabled());
}

TEST_F(HandlerDispatchTest, DrainEndsWhenDispatchingIsCleared) {
  AddLabel(main_.scope, "L",
           Actions(std::make_unique<Marker>(30100), std::make_unique<Marker>(1), std::make_unique<Marker>(30101)));
  chain_.CallFar(CPath(kMain), "L");
  DrainPendingCalls(chain_, modules_, dispatching_, Prepare());
  EXPECT_EQ(seen_, (std::vector<int>{30100, 1}));
  // Two statements were prepared, so the saved position is already past the one that cleared the
  // flag, and 30101 was never prepared.
  EXPECT_EQ(chain_.GetCurrent()->index, 2);
}

// A loading object of a given type code: answers the remaining polls.
class Loading final : public CScriptStatementAction, public IPendingLoad {
 public:
  explicit Loading(int code) : code_(code) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Loading>(code_); }
  int GetTypeCode() const override { return code_; }
  void Execute(CScriptContext&) const override {}
  std::int32_t PollLoad() override { return 1; }

 private:
  int code_;
};

// A sound command carrying another action.
class Wrapper final : public CScriptStatementAction, public IActionWrapper {
 public:
  // Takes ownership of the inner action; GetInnerAction lends a pointer that is valid only as long
  // as the wrapper.
  explicit Wrapper(std::unique_ptr<CAction> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Wrapper>(inner_->Clone()); }
  int GetTypeCode() const override { return 30022; }
  void Execute(CScriptContext&) const override {}
  const CAction* GetInnerAction() const override { return inner_.get(); }

 private:
  std::unique_ptr<CAction> inner_;
};

TEST_F(HandlerDispatchTest, CollectGathersPreparedNodesAndHandlerSounds) {
  std::vector<std::unique_ptr<CStatement>> owned;
  // The returned pointer stays valid as owned grows, because only the unique_ptrs move, not the
  // statements they hold.
  auto add = [&owned](std::unique_ptr<CAction> action) {
    owned.push_back(std::make_unique<CStatement>(MakeStringValue(""), std::move(action)));
    return owned.back()->GetAction();
  };
  CAction* insert = add(std::make_unique<Loading>(40027));
  add(std::make_unique<Loading>(40000));  // not a prepared insert
  CAction* handler = add(std::make_unique<Wrapper>(std::make_unique<Loading>(20010)));
  add(std::make_unique<Wrapper>(std::make_unique<Loading>(20008)));  // another sound action
  add(std::make_unique<Marker>(40027));                              // no loading object
  std::vector<const CStatement*> statements;
  for (const auto& statement : owned) {
    statements.push_back(statement.get());
  }

  std::vector<IPendingLoad*> pending;
  CollectPendingTargets(statements, false, pending);
  const auto* inner = static_cast<const Wrapper*>(handler)->GetInnerAction();
  // The result holds the loading objects themselves in statement order. For the wrapper that is
  // its inner action, reached by a cast across to IPendingLoad; the const_cast is needed because
  // GetInnerAction returns a const pointer.
  EXPECT_EQ(pending, (std::vector<IPendingLoad*>{dynamic_cast<IPendingLoad*>(insert),
                                                 dynamic_cast<IPendingLoad*>(const_cast<CAction*>(inner))}));
  std::vector<IPendingLoad*> armed;
  // Same statements with the flag set: even the two accepted above are left out.
  CollectPendingTargets(statements, true, armed);
  EXPECT_TRUE(armed.empty());
}

// Context must point to a vector of strings. The first node makes the size 1 and returns true to
// go on; the second makes it 2 and returns false.
bool Record(CNodeBase* node, void* context) {
  auto* seen = static_cast<std::vector<std::string>*>(context);
  seen->push_back(node->GetName());
  return seen->size() < 2;
}

CScriptValue DecorValueOf(CNodeBase* node) {
  CScriptValue value;
  value.SetDecor(CDecorRef(node));
  return value;
}

TEST_F(HandlerDispatchTest, HandlerReferencesVisitTheirNodes) {
  // Declared before the cases so that the nodes are destroyed after the values that refer to them.
  CTestNode a("a", "a");
  CTestNode b("b", "b");
  CTestNode c("c", "c");
  // A decor value without a node. It is passed over without calling the visitor, so in the vector
  // case b and a are both still seen.
  const CScriptValue none = DecorValueOf(nullptr);
  const struct {
    CScriptValue value;
    std::vector<std::string> seen;
  } cases[] = {
      {DecorValueOf(&a), {"a"}},
      {none, {}},
      {Filled(CScriptType::MakeContainer(kKindVector, kKindDecor), {DecorValueOf(&b), none, DecorValueOf(&a)}),
       {"b", "a"}},
      // The visitor stops the walk after two nodes.
      {Filled(CScriptType::MakeContainer(kKindList, kKindDecor),
              {DecorValueOf(&a), DecorValueOf(&b), DecorValueOf(&c)}),
       {"a", "b"}},
      {Filled(CScriptType::MakeContainer(kKindList, kKindDecor), {}), {}},
      {Filled(CScriptType::MakeContainer(kKindSet, kKindDecor), {DecorValueOf(&c)}), {"c"}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsHandlerReference(c.value.GetType()));
    // Needs to start empty for each case, since Record decides when to stop from its size.
    std::vector<std::string> seen;
    ForEachHandlerReference(Record, c.value, &seen);
    EXPECT_EQ(seen, c.seen);
  }
  // Container kind and element kind both count: a map is refused even with decor elements, and a
  // vector is refused when it holds ints.
  EXPECT_FALSE(IsHandlerReference(CScriptType::MakeContainer(kKindMap, kKindDecor)));
  EXPECT_FALSE(IsHandlerReference(CScriptType::MakeContainer(kKindVector, kKindInt)));

  // The three kinds share error 20611, so the expected line is what tells their checks apart.
  const struct {
    int kind;
    int line;
  } wrong[] = {{kKindVector, 59}, {kKindList, 77}, {kKindSet, 96}};
  for (const auto& w : wrong) {
    // The container is typed for variants, so the mismatch lies in the int element it carries.
    const CScriptValue mixed = Filled(CScriptType::MakeContainer(w.kind, kKindVariant), {MakeIntValue(1)});
    std::vector<std::string> seen;
    ExpectInternalError([&] { ForEachHandlerReference(Record, mixed, &seen); }, 20611, w.line);
  }
  std::vector<std::string> seen;
  // A value that is neither a decor nor a container raises the same error from a line of its own.
  ExpectInternalError([&] { ForEachHandlerReference(Record, MakeIntValue(3), &seen); }, 20611, 106);
}

}  // namespace

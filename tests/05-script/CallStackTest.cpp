/*
 * Checks how a script call stack resolves function and variable names, and which frame the called
 * code runs in. The fixture holds two modules, one importing the other, plus a method class and
 * the tables a frame points at; PushMethodFrame ties them into a frame above the stack's base
 * frame. Script bodies return marker numbers, so a result tells which table answered, and they can
 * copy the top frame while they run. The last test pins the numbers reported for lookups that
 * fail.
 */
#include <gtest/gtest.h>

#include "05-script/CScriptCallStack.h"
#include "RuntimeStandIns.h"
#include "ScriptTestSupport.h"

namespace {

using namespace standin;

constexpr const char* kMain = "Z:\\game\\main.s";
constexpr const char* kLib = "Z:\\game\\lib.s";

// The optional hook runs while the callee's frame is still on the stack, the one moment at which a
// test can look at that frame. An empty hook is skipped, since calling an empty std::function
// throws.
std::unique_ptr<CStatementBlock> Returning(std::int32_t n, std::function<void()> seen = {}) {
  return std::make_unique<Block>(CScriptType(kKindInt), [n, seen](CScriptContext&, std::span<const CScriptValue>) {
    if (seen) {
      seen();
    }
    return MakeIntValue(n);
  });
}

class CallStackTest : public ScriptBoxTest {
 protected:
  // host_ has to be declared before both references, because members initialise in declaration
  // order. main_ is kept across the second Add, so the host's module store must not move its
  // modules when it grows.
  CallStackTest() : main_(host_.modules.Add(kMain)), lib_(host_.modules.Add(kLib)) {
    main_.imports["lib"] = CPath(kLib);
    // An import whose path was not added to the host: the alias resolves, but no module stands
    // behind it.
    main_.imports["gone"] = CPath("Z:\\game\\gone.s");
    main_.variables["v"] = TypedInt(4);
    lib_.scope.functions["g"] = Returning(20);
    lib_.variables["v"] = TypedInt(40);
    auto methodClass = std::make_unique<Class>();
    // Take the raw pointer before the move; main_.classes owns the class afterwards.
    methodClass_ = methodClass.get();
    main_.classes["C"] = std::move(methodClass);
  }

  // A frame of the main module running a method of C with an owner object, as a script object's method does.
  void PushMethodFrame() {
    auto frame = std::make_unique<CScriptFrame>();
    frame->modulePath = CPath(kMain);
    // The frame holds addresses of fixture members, so entries added after the push are still seen
    // through it. VariableLookupOrder relies on that.
    frame->locals = &locals_;
    frame->instance = &instance_;
    frame->ownerInstance = &owner_;
    frame->moduleVariables = &main_.variables;
    frame->methodClass = methodClass_;
    frame->ownerMethods = &ownerMethods_;
    frame->moduleFunctions = &main_.scope.functions;
    stack_.Push(std::move(frame));
  }

  // Returns 0 when a function was found and run, and 1 when none was found; out then keeps its old
  // value.
  int Call(const char* name, const char* qualifier, CScriptValue& out) {
    return stack_.CallFunction(host_, CCallRecord(name, qualifier), out);
  }

  Host host_;
  Module& main_;
  Module& lib_;
  Class* methodClass_;
  CStatementBlockMap ownerMethods_;
  CScriptVariableTable locals_;
  CMemberMap instance_;
  CMemberMap owner_;
  CScriptCallStack stack_;
};

TEST_F(CallStackTest, PlainCallsSearchMethodsOwnerMethodsThenModule) {
  struct Case {
    const char* what;
    // A plain flag stores a body for f in that table, its Null twin stores an entry with a null
    // body, and with neither there is no entry.
    bool method, methodNull, owner, ownerNull, module;
    int expected;  // the function's result, or -1 for "not found"
  };
  // Results 1, 2 and 3 stand for the class, the owner's methods and the module. Null entries act
  // differently by table: a null class entry lets the search go on and gives 2, while a null owner
  // entry ends it with -1 although the module defines f.
  const Case cases[] = {
      {"method wins", true, false, true, false, true, 1},
      {"null method entry falls through", false, true, true, false, true, 2},
      {"owner method", false, false, true, false, true, 2},
      {"null owner entry ends the search", false, true, false, true, true, -1},
      {"module function", false, false, false, false, true, 3},
      {"nowhere", false, false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    methodClass_->functions.clear();
    ownerMethods_.clear();
    main_.scope.functions.clear();
    if (c.method || c.methodNull) {
      methodClass_->functions["f"] = c.method ? Returning(1) : nullptr;
    }
    if (c.owner || c.ownerNull) {
      ownerMethods_["f"] = c.owner ? Returning(2) : nullptr;
    }
    if (c.module) {
      main_.scope.functions["f"] = Returning(3);
    }
    // Back to the base frame alone, so every round has depth 2 once the method frame is pushed.
    stack_.Reset();
    PushMethodFrame();
    CScriptValue out = MakeStringValue("untouched");
    const int answer = Call("f", "", out);
    EXPECT_EQ(answer, c.expected < 0 ? 1 : 0);
    EXPECT_EQ(stack_.GetDepth(), 2);
    if (c.expected < 0) {
      EXPECT_EQ(out.GetString(), "untouched");
      EXPECT_EQ(stack_.FindFunction(host_, CQualifiedName("f", "")), nullptr);
    } else {
      EXPECT_EQ(out.GetInt(), c.expected);
    }
  }
}

TEST_F(CallStackTest, FramesSeenByTheCallee) {
  // A module function called from a method sees neither the instance nor the owner; a method sees both.
  CScriptFrame seenByFunction, seenByMethod;
  // The hook copies the frame by value, because that frame has left the stack by the time Call
  // returns.
  main_.scope.functions["f"] = Returning(3, [&] { seenByFunction = *stack_.GetTop(); });
  methodClass_->functions["m"] = Returning(1, [&] { seenByMethod = *stack_.GetTop(); });
  PushMethodFrame();
  CScriptValue out;
  ASSERT_EQ(Call("f", "", out), 0);
  ASSERT_EQ(Call("m", "", out), 0);
  EXPECT_EQ(seenByFunction.instance, nullptr);
  EXPECT_EQ(seenByFunction.ownerInstance, nullptr);
  EXPECT_EQ(seenByFunction.methodClass, nullptr);
  // The caller's locals are still handed on; just the object side of the frame is dropped.
  EXPECT_EQ(seenByFunction.locals, &locals_);
  EXPECT_EQ(seenByMethod.instance, &instance_);
  EXPECT_EQ(seenByMethod.ownerInstance, &owner_);
  EXPECT_EQ(stack_.GetDepth(), 2);
}

TEST_F(CallStackTest, QualifiedCallsSeeOnlyTheNamedModule) {
  methodClass_->functions["f"] = Returning(1);
  main_.scope.functions["f"] = Returning(3);
  PushMethodFrame();
  CScriptValue out;
  EXPECT_EQ(Call("f", kGlobalQualifier, out), 0);
  EXPECT_EQ(out.GetInt(), 3);
  CPath seenPath;
  // Replaces the g of the constructor with one that records its module path, which shows that the
  // callee runs in lib and not in the caller's module.
  lib_.scope.functions["g"] = Returning(20, [&] { seenPath = stack_.GetTop()->modulePath; });
  EXPECT_EQ(Call("g", "lib", out), 0);
  EXPECT_EQ(out.GetInt(), 20);
  EXPECT_EQ(seenPath.GetText(), kLib);
  out = MakeIntValue(0);
  // A function missing from a known module is a plain 1. An unknown module is an internal error
  // instead.
  EXPECT_EQ(Call("missing", "lib", out), 1);
  EXPECT_EQ(out.GetInt(), 0);
  EXPECT_EQ(stack_.GetDepth(), 2);
  EXPECT_NE(stack_.FindFunction(host_, CQualifiedName("g", "lib")), nullptr);
}

TEST_F(CallStackTest, VariableLookupOrder) {
  PushMethodFrame();
  auto value = [&](const char* name, const char* qualifier = "") {
    CScriptTypedValue* v = stack_.FindVariable(host_, CQualifiedName(name, qualifier));
    return v != nullptr ? v->GetValue().GetInt() : -1;
  };
  EXPECT_EQ(value("v"), 4);
  // Each step adds v to a nearer scope and leaves the others in place, so the falling values 4, 3,
  // 2, 1 show what shadows what: module, owner, instance, locals.
  owner_["v"] = TypedInt(3);
  EXPECT_EQ(value("v"), 3);
  instance_["v"] = TypedInt(2);
  EXPECT_EQ(value("v"), 2);
  locals_.PushLevel();
  locals_.Declare("v", TypedInt(1));
  EXPECT_EQ(value("v"), 1);
  // A qualified name never sees locals or members.
  EXPECT_EQ(value("v", kGlobalQualifier), 4);
  EXPECT_EQ(value("v", "lib"), 40);
  EXPECT_EQ(value("w"), -1);
}

TEST_F(CallStackTest, CallByNameRunsTheMethodOnTheInstance) {
  CScriptFrame seen;
  methodClass_->functions["m"] = Returning(5, [&] { seen = *stack_.GetTop(); });
  PushMethodFrame();
  // Both tables differ from those of the calling frame, so the checks prove that the callee got
  // the arguments.
  CScriptVariableTable otherLocals;
  CMemberMap other;
  CScriptValue out;
  EXPECT_EQ(stack_.CallByName(host_, "C", &otherLocals, &other, CCallRecord("m", ""), out), 0);
  EXPECT_EQ(out.GetInt(), 5);
  EXPECT_EQ(seen.instance, &other);
  EXPECT_EQ(seen.locals, &otherLocals);
  EXPECT_EQ(seen.methodClass, methodClass_);
  EXPECT_EQ(seen.ownerInstance, nullptr);
  EXPECT_EQ(stack_.GetDepth(), 2);
}

TEST_F(CallStackTest, PushPopAndReset) {
  // The stack starts with one frame, so the second Pop meets an empty stack and must leave the
  // depth at 0.
  stack_.Pop();
  stack_.Pop();
  EXPECT_EQ(stack_.GetDepth(), 0);
  // There is no frame to copy at this point, and the call still has to be harmless.
  stack_.PushCopy();
  PushMethodFrame();
  stack_.PushCopy();
  EXPECT_EQ(stack_.GetTop()->methodClass, methodClass_);
  stack_.Reset();
  ASSERT_EQ(stack_.GetDepth(), 1);
  EXPECT_TRUE(stack_.GetTop()->modulePath.GetText().empty());
  EXPECT_EQ(stack_.GetTop()->locals, nullptr);
}

TEST_F(CallStackTest, InternalErrors) {
  CScriptValue out;
  CMemberMap instance;
  // The base frame has no module.
  ExpectInternalError([&] { stack_.FindVariable(host_, CQualifiedName("v", kGlobalQualifier)); }, 20643, 250);
  ExpectInternalError([&] { stack_.FindFunction(host_, CQualifiedName("f", kGlobalQualifier)); }, 20643, 264);
  PushMethodFrame();
  // "nope" is no import at all, while "gone" is imported without a module behind it. The two are
  // told apart by number, for variables and again for functions.
  ExpectInternalError([&] { stack_.FindVariable(host_, CQualifiedName("v", "nope")); }, 20643, 284);
  ExpectInternalError([&] { stack_.FindVariable(host_, CQualifiedName("v", "gone")); }, 20643, 290);
  ExpectInternalError([&] { Call("f", "nope", out); }, 20643, 314);
  ExpectInternalError([&] { Call("f", "gone", out); }, 20643, 320);
  ExpectInternalError([&] { stack_.CallByName(host_, "D", nullptr, &instance, CCallRecord("m", ""), out); }, 20643,
                      217);
  // Class C exists but has no method m, unlike D above, which is no class of the module.
  ExpectInternalError([&] { stack_.CallByName(host_, "C", nullptr, &instance, CCallRecord("m", ""), out); }, 20643,
                      220);
  EXPECT_EQ(stack_.GetDepth(), 2);
}

}  // namespace

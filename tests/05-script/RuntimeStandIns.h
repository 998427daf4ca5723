/*
 * Implements the interfaces the script run time calls, all in memory, so a test can build a module
 * by hand and see what is asked of its owner. Actions are wrapped in statements, AddLabel puts
 * those into a Block, the Block goes into a Class's motions map, a Module holds Class objects, and
 * the ModuleSet inside a Host owns the modules. Host passes its plain function and variable
 * lookups on to their outer versions and logs loads, thread starts and ends, executed statements
 * and outer calls in one list, which keeps their order. Pointers and references handed out are
 * borrowed from these owners.
 */
#pragma once

// Small stand-ins for what the script run time meets around it: compiled modules with labels and functions, a few
// statement actions, and an owner host with a module set and a thread list.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CStatement.h"
#include "05-script/CVariableScope.h"
#include "09-scene/tasks/CFlowAction.h"
#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CScriptThread.h"
#include "ScriptTestSupport.h"
#include "StandInContext.h"

namespace standin {

using Body = std::function<CScriptValue(CScriptContext&, std::span<const CScriptValue>)>;

// A label or function: statements, parameters with defaults, a return type and, for functions, a body in C++.
class Block final : public CStatementBlock {
 public:
  // The body may be left empty: RunFunction then answers with a void value. A label is a Block
  // built with both defaults.
  explicit Block(CScriptType returnType = CScriptType(kKindVoid), Body body = {})
      : returnType_(std::move(returnType)), body_(std::move(body)) {}

  const CScriptType& GetReturnType() const override { return returnType_; }
  int FindLocal(std::string_view) const override { return -1; }
  // An index below zero or past the end gives null instead of failing. With two statements, 0 and
  // 1 give an entry and 2 gives null.
  const CStatement* GetEntryAt(int index) const override {
    return index >= 0 && index < static_cast<int>(statements.size()) ? statements[index].get() : nullptr;
  }
  // The arguments reach the body as a span and are not declared as variables, unlike in
  // BindCallArguments. Two levels are pushed, the first of them reserved, and one is popped after
  // the body has run, so the body's own variables sit in the inner level.
  CScriptValue RunFunction(CScriptContext& context, std::span<const CScriptValue> args) const override {
    CScriptVariableTable& variables = context.GetVariableTable();
    variables.PushLevel();
    variables.ReserveLevel();
    variables.PushLevel();
    CScriptValue result = body_ ? body_(context, args) : MakeVoidValue();
    variables.PopLevel();
    return result;
  }
  // Opens a level for a label's parameters and leaves it open, since the label's statements run
  // after this returns. With parameters x=1 and y=2, a call with y=5 gives x=1 and y=5.
  void BindCallArguments(CScriptContext& context, const CScriptCommand& call) const override {
    CScriptVariableTable& variables = context.GetVariableTable();
    variables.PushLevel();
    variables.ReserveLevel();
    // The defaults must be declared before the arguments are looked at, because the loop below
    // sets only variables that Find already knows.
    for (const auto& [name, value] : parameters) {
      variables.Declare(name, value);
    }
    for (int i = 0; i < call.GetArgCount(); ++i) {
      const CScriptArg* arg = call.GetArgAt(i);
      // An argument whose name Find does not know is skipped without an error. The result of
      // TrySet is not looked at either.
      if (CScriptTypedValue* parameter = variables.Find(arg->GetName())) {
        parameter->TrySet(arg->GetValue());
      }
    }
  }

  // The position in this vector is the index GetEntryAt takes, and index 0 is where Loop jumps to.
  std::vector<std::unique_ptr<CStatement>> statements;
  // Name and default value of each parameter, declared in this order.
  std::vector<std::pair<std::string, CScriptTypedValue>> parameters;

 private:
  CScriptType returnType_;
  Body body_;
};

// Serves both as a module's global scope and as a named class in it. The two maps are public so
// that tests can fill them directly; member declarations are never found.
class Class final : public CScriptClass {
 public:
  const CStatementBlockMap& GetMotions() const override { return motions; }
  const CStatementBlockMap& GetFunctions() const override { return functions; }
  const CScriptTypedValue* FindMemberDeclaration(std::string_view) const override { return nullptr; }
  CScriptStruct MakeInstance() const override { return {}; }
  // There are no methods to ask about, so a query throws instead of answering with some type.
  CScriptType GetMethodResultType(std::string_view, std::span<const CScriptType>) const override {
    throw CException_Operate();
  }

  CStatementBlockMap motions;
  CStatementBlockMap functions;
};

class Module final : public CScriptModule {
 public:
  explicit Module(const std::string& path) : path_(path) {}

  const CPath& GetPath() const override { return path_; }
  const CScriptClass& GetGlobalScope() const override { return scope; }
  CMemberMap& GetVariables() override { return variables; }
  const CScriptClass* FindClass(std::string_view name) const override {
    auto found = classes.find(name);
    return found != classes.end() ? found->second.get() : nullptr;
  }
  const CPath* FindImport(std::string_view alias) const override {
    auto found = imports.find(alias);
    return found != imports.end() ? &found->second : nullptr;
  }

  Class scope;
  CMemberMap variables;
  // The transparent comparison lets FindClass look up a string_view without building a std::string
  // first; the same holds for the imports below.
  std::map<std::string, std::unique_ptr<Class>, std::less<>> classes;
  std::map<std::string, CPath, std::less<>> imports;

 private:
  CPath path_;
};

// Owns its modules, keyed by lower path. Find and Add must build the key in the same way, or an
// added module would not be found again.
class ModuleSet final : public CScriptModuleSet {
 public:
  CScriptModule* Find(const CPath& path) override {
    auto found = modules_.find(path.GetLowerPath());
    return found != modules_.end() ? found->second.get() : nullptr;
  }
  // The reference stays good while more modules are added, because the map holds pointers. Adding
  // the same path again replaces the earlier module and ends its life, and with it any reference
  // to it.
  Module& Add(const std::string& path) {
    auto module = std::make_unique<Module>(path);
    // Taken before the move, after which the local pointer is null.
    Module& added = *module;
    modules_[CPath(path).GetLowerPath()] = std::move(module);
    return added;
  }

 private:
  std::map<std::string, std::unique_ptr<Module>> modules_;
};

// A script statement that runs a C++ step with the context.
class Step final : public CScriptStatementAction {
 public:
  explicit Step(std::function<void(CScriptContext&)> step) : step_(std::move(step)) {}
  // The clone copies the callable, so variables the step captured by reference are shared between
  // the original and its clones.
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Step>(step_); }
  int GetTypeCode() const override { return 30023; }
  void Execute(CScriptContext& context) const override { step_(context); }

 private:
  std::function<void(CScriptContext&)> step_;
};

// The fixed wait: adds its milliseconds to the program counter's wait counter.
class Delay final : public CFlowAction {
 public:
  explicit Delay(std::int32_t ms) : ms_(ms) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Delay>(ms_); }
  int GetTypeCode() const override { return 10000; }
  void Execute(CHandlerRef& position) const override { position.AddWait(ms_); }

 private:
  std::int32_t ms_;
};

// Jumps back to the label's first statement.
class Loop final : public CFlowAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Loop>(); }
  int GetTypeCode() const override { return 10004; }
  // Needs a current entry, as the pointer is used directly. Only the statement index changes, so a
  // wait added earlier by Delay is not taken back here.
  void Execute(CHandlerRef& position) const override { position.GetCurrent()->index = 0; }
};

// A waiter that holds its context by clearing the active flag until Release.
class Hold final : public CWaitingAction {
 public:
  // The counter belongs to the test and is shared with every copy, so it must outlive them all.
  // Null means that steps are not counted.
  explicit Hold(int* steps = nullptr) : steps_(steps) {}
  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return 30006; }
  // The context is borrowed, not owned. Until this has run, Cancel and Step have no context to act
  // on.
  void Start(CScriptContext& context) override {
    context_ = &context;
    context.SetActive(false);
  }
  // Undoes the cleared flag of Start; without a Start before it, it does nothing.
  void Cancel() override {
    if (context_ != nullptr) {
      context_->SetActive(true);
    }
  }
  // The counter goes up before the release is checked, so the step that ends the wait is counted
  // too.
  void Step(std::uint32_t) override {
    if (steps_ != nullptr) {
      ++*steps_;
    }
    if (release_ && context_ != nullptr) {
      context_->CancelWait();
    }
  }
  // Only notes the release. The wait itself ends in the next Step, which calls CancelWait on the
  // context.
  void OnActionFinished(CNodeBase*, int) override { release_ = true; }
  std::uint32_t GetRestTime() const override { return kEndless; }
  // The copy shares the step counter but begins without a context and not released, whatever the
  // state of this one.
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<Hold>(steps_); }

 private:
  int* steps_;
  CScriptContext* context_ = nullptr;
  bool release_ = false;
};

// Appends a label to the module: the given statements, then the label return every compiled label ends with.
inline Block& AddLabel(Class& scope, const std::string& name, std::vector<std::unique_ptr<CAction>> actions) {
  auto block = std::make_unique<Block>();
  for (std::unique_ptr<CAction>& action : actions) {
    block->statements.push_back(std::make_unique<CStatement>(MakeStringValue(""), std::move(action)));
  }
  // Always the last statement, so a label made from two actions has three statements, with the
  // return at index 2. An empty action list still gives a label that returns.
  block->statements.push_back(std::make_unique<CStatement>(
      MakeStringValue(""), std::make_unique<Step>([](CScriptContext& context) { context.ReturnFromLabel(); })));
  Block& added = *block;
  // A label of the same name is replaced, which ends the life of the Block returned for it
  // earlier.
  scope.motions[name] = std::move(block);
  return added;
}

// Takes the pointers as a parameter pack because an initializer list cannot give up move-only
// elements. The fold pushes them from left to right, so the statements run in the order written.
template <class... Kinds>
std::vector<std::unique_ptr<CAction>> Actions(std::unique_ptr<Kinds>... actions) {
  std::vector<std::unique_ptr<CAction>> list;
  (list.push_back(std::move(actions)), ...);
  return list;
}

// Returns the base pointer type, so a lambda step can stand beside Delay, Loop or Hold in one
// Actions call.
inline std::unique_ptr<CAction> Do(std::function<void(CScriptContext&)> step) {
  return std::make_unique<Step>(std::move(step));
}

// An owner host: one module set, a thread list, a root node, members of its own and an outer chain of functions
// that answers "Outer" (int) and variables that answer "$share".
class Host final : public Context, public CFunctionScope, public CVariableScope {
 public:
  explicit Host(std::string mainPath = "Z:\\game\\main.s") : mainPath_(std::move(mainPath)) {}

  // One set answers all three module set queries below, so a module added here is found whichever
  // of them is used.
  ModuleSet modules;
  CNodeUpdateList threads;
  CTestNode root{"", ""};
  CMemberMap members;
  // Null makes the host idle, as IsIdle is derived from it. A test that sets a scope makes the
  // host busy and offers its labels at the same time.
  const CScriptClass* labelScope = nullptr;
  std::vector<std::string> events;
  // Handed out by address, so a write to "$share" through ResolveVariable changes this value and a
  // test can read it back.
  CScriptTypedValue share{CScriptType(kKindInt), MakeIntValue(99)};
  int breaks = 0;

  void BreakFrame() override { ++breaks; }
  void LoadModule(const CPath& path) override { events.push_back("load " + path.GetText()); }
  bool IsIdle() override { return labelScope == nullptr; }
  bool IsRunning() override { return true; }
  const CScriptClass* GetLabelScope() override { return labelScope; }
  CScriptModuleSet* GetFunctionModuleSet() override { return &modules; }
  CScriptModuleSet* GetModuleSet() override { return &modules; }
  CNodeUpdateList* GetThreadList() override { return &threads; }
  void GetDefaultModulePath(CPath& out) override { out = CPath(mainPath_); }
  void GetCurrentModulePath(CPath& out) override { out = CPath(mainPath_); }
  CMemberMap* GetInstance() override { return &members; }
  void ExecuteStatement(const CScriptValue&, CAction& action) override {
    events.push_back("owner executes " + std::to_string(action.GetTypeCode()));
  }
  CNodeBase* GetRootNode() override { return &root; }
  CScriptModuleSet* GetLocalModuleSet() override { return &modules; }
  void OnThreadStart(CScriptThread* thread) override { events.push_back("start " + thread->GetName()); }
  void OnThreadEnd(CScriptThread* thread) override { events.push_back("end " + thread->GetName()); }

  bool HasFunction(const CQualifiedName& name) override { return HasFunctionOuter(name); }
  CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> types) override {
    return GetFunctionTypeOuter(name, types);
  }
  bool HasSideEffects(const CQualifiedName& name, bool& flag) override { return HasSideEffectsOuter(name, flag); }
  // Passes the root node on, which is why a call that comes this way is logged with " at root".
  void CallFunction(CScriptValue& result, const CCallRecord& call) override { CallFunctionOuter(result, call, &root); }
  void CallByName(CScriptValue&, CScriptStruct&, const std::string&, const CCallRecord&) override {}
  bool HasFunctionOuter(const CQualifiedName& name) override { return name.IsPlain() && name.name == "Outer"; }
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType>) override {
    return HasFunctionOuter(name) ? CScriptType(kKindInt) : CScriptType();
  }
  // The return value tells whether the function is known; the flag is written only in that case
  // and keeps its old value otherwise.
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& flag) override {
    if (!HasFunctionOuter(name)) {
      return false;
    }
    flag = true;
    return true;
  }
  // Does not check the name: any call that gets here is logged and answered with 7.
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* node) override {
    events.push_back("outer " + call.name + (node == &root ? " at root" : ""));
    result = MakeIntValue(7);
  }

  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override { return ResolveVariableOuter(name); }
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override {
    return name.name == "$share" ? &share : nullptr;
  }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }
  int GetCompileLevel() override { return 600; }

 private:
  std::string mainPath_;
};

}  // namespace standin

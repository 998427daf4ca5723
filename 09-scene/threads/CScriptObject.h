#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptVariableTable.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/CNodeTweenSlots.h"
#include "09-scene/node/INodeTweenTarget.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNestedScriptContext.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CWaiterSlot.h"
#include "09-scene/threads/ScriptRunPass.h"

class CScriptClass;
class CScriptModule;
class CScriptModuleSet;

// A scene node that runs its own instance of a script class, like a small stage embedded in the node tree: its own
// program counter, call stack, variables, members, waiter and update list, run inside the node's update in time
// slices. The class's labels are its entry points: the label named like the class is the constructor (it runs with
// the creation command's arguments when the node enters the tree), any other label is an event handler, raised by
// name (a request, a control event): whatever runs is abandoned and the script restarts there. What the object does
// not own (loading scripts, listeners, sound, focus, the game layer's hooks) goes to its owner host, the context of
// the stage it is placed in.
class CScriptObject : public CNode, public CNestedScriptContext, private IScriptPassSteps, public INodeTweenTarget {
 public:
  // The message names that lock and unlock the object's events.
  static constexpr const char* kLockRequest = "#Lock";
  static constexpr const char* kUnlockRequest = "#Unlock";

  // Nothing is bound until the node enters the tree.
  CScriptObject(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation);
  // The copy a clone starts from: the node base, the script path and the creation command; no script state.
  CScriptObject(const CScriptObject& other);
  ~CScriptObject() override;

  // ---- Node. ----
  // Binds the class (unless bound from outside) and runs its constructor label with the creation arguments.
  void Reset() override;
  void Finalize() override;
  // Unbinds the class, ends the waiter and empties the update list, then the plain node's stop.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // The tempo action with the frame's time, then one run pass with the node's own time.
  void Update(std::uint32_t ms) override;
  // "#Lock" and "#Unlock" lock and unlock; then, unless locked, the label of the message's name runs with the
  // message's arguments.
  void Request(const CScriptCommand& message) override;
  // Runs as a statement of the object's script without a target.
  void AddAction(CAction* action) override;
  void Suspend() override;
  void Lock() override;
  void Unlock() override;
  // The script counts as acting (kinds 1 and 6) while its program counter has code.
  bool IsActing(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  // Raises "OnEnter".
  void OnEnter(std::int32_t arg) override;
  void SetCreatorHost(CScriptContext* host) override;
  // Nodes created under the object resolve names through it.
  CScriptContext* GetNearestHost() override { return this; }
  // Hooks of Lock and Unlock for the classes above.
  virtual void OnLocked() {}
  virtual void OnUnlocked() {}

  // ---- Script object. ----
  // The class named by the creation command, from the module of the script path; an empty name unbinds.
  void BindClass();
  // Abandons what runs and starts the label of the command's name with its arguments, at once.
  void CallHandler(const CScriptCommand& call);
  // Binds the class and runs the constructor to its end without time, handing each statement to prepare (the
  // ready block of the host that builds the object ahead); the later Reset does not bind the class again.
  void ConstructNow(const std::function<void(const CStatement&)>& prepare);
  // Whether the bound class has a label of that name.
  bool HasLabel(const std::string& name) const;
  // The object takes its classes from this set whatever host creates it (objects of the class-definition files);
  // clones keep it.
  void FixModuleSet(CScriptModuleSet* modules) {
    modules_ = modules;
    fixedModules_ = true;
  }
  CScriptModuleSet* GetFixedModuleSet() const { return fixedModules_ ? modules_ : nullptr; }

  const CPath& GetScriptPath() const { return scriptPath_; }
  const CScriptCommand& GetCreationCommand() const { return creation_; }
  const CScriptClass* GetBoundClass() const { return class_; }
  bool IsLocked() const { return locked_; }
  bool IsScriptStarted() const { return scriptStarted_; }
  CScriptStruct& GetMembers() { return members_; }
  CWaitingAction* GetWaiter() const { return waiter_.Get(); }
  // The tweens the object keeps for itself (the game layer's screen effects) and their value, 1 at the start.
  double GetTweenValue() const override { return tweenValue_; }

  // ---- Script context. ----
  CScriptVariable Evaluate(const CScriptExpr& expression) override;
  // Ends the pass; the stage then counts the next frame as one step.
  void BreakFrame() override;
  void ResetScript() override;
  void CallLabel(const CScriptCommand& call) override;
  void CallLabelHere(const CScriptCommand& call) override;
  void CallLabelIn(const CPath& modulePath, const CScriptCommand& call) override;
  void ReturnFromLabel() override;
  void LoadModule(const CPath& modulePath) override;
  void SetActive(bool active) override;
  bool IsIdle() override { return chain_.IsDisabled(); }
  bool IsRunning() override { return scriptStarted_ && pass_; }
  void CancelWait() override { waiter_.End(); }
  CHandlerRef& GetHandlerRef() override { return chain_; }
  const CScriptClass* GetLabelScope() override;
  CScriptModuleSet* GetFunctionModuleSet() override { return modules_; }
  CScriptModuleSet* GetModuleSet() override { return modules_; }
  CScriptVariableTable& GetVariableTable() override { return variables_; }
  CNodeUpdateList* GetThreadList() override { return &updates_; }
  void GetDefaultModulePath(CPath& out) override { out = scriptPath_; }
  void GetCurrentModulePath(CPath& out) override;
  CMemberMap* GetInstance() override { return &members_.GetMembers(); }
  // An event value (a command) raises the label of its name.
  void RaiseEvent(const CScriptValue& value) override;
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  void Execute(CAction& action) override;
  CNodeBase* GetRootNode() override { return this; }
  CScriptContext* GetParentContext() override { return GetOwnerHost(); }
  void NodeRenamed(CNodeBase* node, const std::string& oldPath) override;
  CScriptCallStack& GetCallStack() override { return callStack_; }

 protected:
  CScriptContext* GetForwardHost() override { return GetOwnerHost(); }
  void NotifyOwnWaiter(CNodeBase* node, std::int32_t channel) override { waiter_.OnActionFinished(node, channel); }
  // One run pass: statements in time slices until the script waits, stops or the time is used.
  void RunScript(std::uint32_t ms);
  // The time of one slice for the children, the node's actions, the waiter and the update list.
  void StepScriptTime(std::uint32_t ms);
  // A statement of the object's own script that acts on the object itself: the node's slots take it.
  virtual void AddOwnAction(CAction& action) { CNode::AddAction(&action); }

 private:
  // Run pass steps.
  bool IsPassRunning() override { return IsRunning(); }
  void StepPassTime(std::uint32_t ms) override { StepScriptTime(ms); }
  const CStatement* FetchPassStatement() override;
  void ExecutePassStatement(const CStatement& statement) override;
  // Tween target.
  void SetTweenValue(double value) override;
  CNotifyingValue* GetLinkedValue() override { return nullptr; }
  CScriptContext* GetTweenContext() override { return this; }

  CScriptModule& RequireModule(const CPath& path, int fileId, int line);
  // A frame of the module's code with the object's variables, members and class.
  std::unique_ptr<CScriptFrame> MakeFrame(const CPath& path, CScriptModule& module, bool withClass);
  void StartLabel(const CScriptCommand& call);
  // The module set of the creating host, else of the nearest host around the object.
  void AdoptModuleSet(CScriptContext* creator);

  CPath scriptPath_;
  CScriptCommand creation_;
  CScriptModuleSet* modules_ = nullptr;
  CScriptModule* module_ = nullptr;
  const CScriptClass* class_ = nullptr;
  CHandlerRef chain_;
  bool scriptStarted_ = false;
  bool pass_ = false;
  bool locked_ = false;
  bool externalBinding_ = false;
  bool fixedModules_ = false;
  CScriptCallStack callStack_;
  CScriptVariableTable variables_;
  CScriptStruct members_;
  CWaiterSlot waiter_;
  CNodeUpdateList updates_;
  double tweenValue_ = 1.0;
  CNodeTweenSlots tweens_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptVariableTable.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNestedScriptContext.h"
#include "09-scene/threads/CWaiterSlot.h"

// A cooperative line of script execution started by a statement of its owner context. It has its own program
// counter, call stack, variables and waiter; everything that concerns the scene it asks its owner. The owner's
// thread list runs it once per frame with the frame's milliseconds as its budget and removes it when it is idle.
class CScriptThread final : public CNestedScriptContext {
 public:
  // Passes that may run inside one another when labels call labels.
  static constexpr int kMaxNestedRuns = 64;

  // An empty module path runs the label in the owner's current module.
  CScriptThread(CScriptContext& owner, CPath modulePath, const CScriptCommand& startCall);
  ~CScriptThread() override;
  CScriptThread(const CScriptThread&) = delete;
  CScriptThread& operator=(const CScriptThread&) = delete;

  CScriptContext& GetOwner() const { return owner_; }
  CNodeUpdateList* GetList() const { return list_; }
  void SetList(CNodeUpdateList* list) { list_ = list; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const CPath& GetModulePath() const { return modulePath_; }
  bool IsActive() const { return active_; }
  CScriptCallStack& GetCallStack() override { return callStack_; }
  CWaitingAction* GetWaiter() const { return waiter_.Get(); }

  // Loads the module, tells the owner and calls the start label, which runs up to its first wait.
  void Start();
  // Tells the owner that the thread ends.
  void OnEnd();
  // Abandons the running code, so that the list removes the thread.
  void Stop();
  // One pass with a budget in milliseconds.
  void Run(std::uint32_t ms);
  // Ends the current pass after the statement in hand.
  void Yield();
  // The program counter still has code.
  bool IsBusy();
  // The waiter holds the thread until an event rather than for a time.
  bool IsWaitBlocking() const;
  // The milliseconds until the thread next has something to do (its wait runs out, its waiter's time is over):
  // the owner does not hand out time past it. 0 or 0xFFFFFFFF when no such moment is known.
  std::uint32_t GetNextEventTime() const;

  // CScriptContext.
  CScriptVariable Evaluate(const CScriptExpr& expression) override;
  void BreakFrame() override;
  void ResetScript() override;
  void CallLabel(const CScriptCommand& call) override;
  void CallLabelHere(const CScriptCommand& call) override;
  void CallLabelIn(const CPath& modulePath, const CScriptCommand& call) override;
  void ReturnFromLabel() override;
  void LoadModule(const CPath& modulePath) override;
  void SetActive(bool active) override;
  bool IsIdle() override;
  bool IsRunning() override;
  void CancelWait() override;
  CHandlerRef& GetHandlerRef() override { return position_; }
  const CScriptClass* GetLabelScope() override;
  CScriptModuleSet* GetFunctionModuleSet() override;
  CScriptModuleSet* GetModuleSet() override;
  CScriptVariableTable& GetVariableTable() override { return variables_; }
  CNodeUpdateList* GetThreadList() override;
  void GetDefaultModulePath(CPath& out) override;
  void GetCurrentModulePath(CPath& out) override;
  CMemberMap* GetInstance() override;
  void RaiseEvent(const CScriptValue& value) override;
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  void Execute(CAction& action) override;
  CNodeBase* GetRootNode() override;
  CScriptContext* GetParentContext() override { return &owner_; }

 protected:
  CScriptContext* GetForwardHost() override { return &owner_; }
  void NotifyOwnWaiter(CNodeBase* node, std::int32_t channel) override;

 private:
  void BeginRun(CPath modulePath, const CScriptCommand& call);
  void BindArguments(const CScriptCommand& call);
  void RunCalledLabel();
  const CStatement* FetchStatement();
  CScriptModule& FindModule(const CPath& path, int fileId, int line);
  // A frame of the module's code with the thread's own variables.
  std::unique_ptr<CScriptFrame> MakeModuleFrame(const CPath& path, CScriptModule& module);

  CScriptContext& owner_;
  CNodeUpdateList* list_ = nullptr;
  std::string name_;
  CPath modulePath_;
  CScriptCommand startCall_;
  CHandlerRef position_;
  const CScriptClass* labelScope_ = nullptr;
  bool active_ = false;
  bool running_ = false;
  CScriptCallStack callStack_;
  CScriptVariableTable variables_;
  CWaiterSlot waiter_;
  int runDepth_ = 0;
};

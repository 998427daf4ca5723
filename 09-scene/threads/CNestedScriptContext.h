#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "05-script/CCallStackScope.h"
#include "05-script/CScriptContext.h"

class CWaiterSlot;

// A script context that runs inside another one (a script thread, a script object, a sub-stage): it owns its
// program counter, call stack and variables, and passes what concerns the scene and the game (listeners, sound,
// focus, the back log, choices, input tests, node registration, ...) to its host, the context that holds it. The
// names its own frames do not know are asked of the host's enclosing scopes, which end at the stage's engine
// functions. Without a host the passed questions get the defaults of a context.
class CNestedScriptContext : public CScriptContext, public CCallStackScope {
 public:
  void SystemCommand(const CScriptCommand& order) override;
  std::unique_ptr<CStatementBlock> CompileCommand(const CScriptCommand& command,
                                                  const CScriptSourceRef& source) override;
  void AddMessageListener(CMessageListener* listener, int priority) override;
  void RemoveMessageListener(CMessageListener* listener) override;
  CScriptContext* GetRootContext() override;
  CSceneManager* GetSceneManager() override;
  CScriptModuleSet* GetLocalModuleSet() override;
  CFocusManager* GetFocusNavigator() override;
  CControlGroupStack* GetControlGroupStack() override;
  CSoundManager* GetSoundManager() override;
  double GetStageTempo() override;
  bool CanProceed() override;
  void SetResumePoint(const CScriptPassPoint& point) override;
  void ClearResumePoint(const CScriptPassPoint& point) override;
  void GetBackLogOptions(CBackLogOptions& options) override;
  void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                       const std::vector<std::string>& voices, bool bracket, bool sameName) override;
  void PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices) override;
  void RegisterMessageText(CNodeBase* node) override;
  void SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) override;
  void UnregisterMessageText(CNodeBase* node) override;
  void PassPosition(const CScriptPassPoint& point) override;
  void OnKeyWaitBegin() override;
  void OnKeyWaitEnd() override;
  bool IsDecideMessage(std::int32_t message) override;
  bool IsDecideKey(std::int32_t virtualKey) override;
  void BeginSelect(CSelectAction* choice) override;
  void EndSelect(CSelectAction* choice, const std::string& chosenName) override;
  void CancelSelect(CSelectAction* choice) override;
  bool IsSelectMessage(std::int32_t message) override;
  bool IsSelectKey(std::int32_t virtualKey) override;
  bool IsInputLocked() override;
  bool TestGameMessage(std::int32_t message) override;
  bool TestGameKey(std::int32_t virtualKey) override;
  void NotifyImagePath(const CPath& path) override;
  void RegisterNode(CNodeBase* node) override;
  std::int32_t OverrideElapsed(CNodeBase* node, std::uint32_t ms) override;
  void UnregisterNode(CNodeBase* node) override;
  // The context's own waiter hears of it first, then the host.
  void OnActionFinished(CNodeBase* node, std::int32_t channel) override;
  void NodeRenamed(CNodeBase* node, const std::string& oldPath) override;
  void OnThreadStart(CScriptThread* thread) override;
  void OnThreadEnd(CScriptThread* thread) override;

  // The names around the context: its host's enclosing scopes.
  bool HasFunctionOuter(const CQualifiedName& name) override;
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) override;
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override;
  int GetCompileLevel() override;

 protected:
  CNestedScriptContext() = default;
  CNestedScriptContext(const CNestedScriptContext&) : CScriptContext(), CCallStackScope() {}

  // The context this one runs in, or null.
  virtual CScriptContext* GetForwardHost() = 0;
  // The waiter that hears of finished actions before the host.
  virtual void NotifyOwnWaiter(CNodeBase* node, std::int32_t channel) = 0;
  CScriptContext& GetScopeContext() override { return *this; }
  // What every nested context does with a statement first: the common routing (targets, waits, script and flow
  // statements), then the categories the root context runs. False when the action is left to the context.
  bool RouteNestedStatement(CWaiterSlot& waiter, const CScriptValue& target, CAction& action);

 private:
  // The host with its name scopes, looked up again when the host changed.
  CScriptContext* Host();

  CScriptContext* cachedHost_ = nullptr;
  CFunctionScope* hostFunctions_ = nullptr;
  CVariableScope* hostVariables_ = nullptr;
};

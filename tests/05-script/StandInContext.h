/*
 * Gives tests a script context they can build without a running scene. Each operation either does
 * nothing or returns a fixed, neutral answer, and lookups that return pointers give null. The
 * exceptions are the handler reference and the variable table, which are real members, so what a
 * test stores in them stays there for later calls. A derived class overrides only the operations
 * its test depends on.
 */
#pragma once

#include "02-base/path/CPath.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptValue.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CStatementBlock.h"
#include "09-scene/threads/CHandlerRef.h"

namespace standin {

// A context whose every operation is a stand-in answer: no modules, no nodes, no threads. Tests derive the parts
// they need.
class Context : public CScriptContext {
 public:
  CScriptVariable Evaluate(const CScriptExpr&) override { return {}; }
  void BreakFrame() override {}
  void ResetScript() override {}
  void CallLabel(const CScriptCommand&) override {}
  void CallLabelHere(const CScriptCommand&) override {}
  void CallLabelIn(const CPath&, const CScriptCommand&) override {}
  void ReturnFromLabel() override {}
  void LoadModule(const CPath&) override {}
  void SetActive(bool) override {}
  bool IsIdle() override { return true; }
  bool IsRunning() override { return false; }
  void CancelWait() override {}
  CHandlerRef& GetHandlerRef() override { return position_; }
  const CScriptClass* GetLabelScope() override { return nullptr; }
  CScriptModuleSet* GetFunctionModuleSet() override { return nullptr; }
  CScriptModuleSet* GetModuleSet() override { return nullptr; }
  CScriptVariableTable& GetVariableTable() override { return variables_; }
  CNodeUpdateList* GetThreadList() override { return nullptr; }
  // Overwrites the caller's path with a default one, so nothing from before the call remains in
  // it.
  void GetDefaultModulePath(CPath& out) override { out = CPath(); }
  void GetCurrentModulePath(CPath& out) override { out = CPath(); }
  CMemberMap* GetInstance() override { return nullptr; }
  std::unique_ptr<CStatementBlock> CompileCommand(const CScriptCommand&, const CScriptSourceRef&) override {
    return nullptr;
  }
  void RaiseEvent(const CScriptValue&) override {}
  void ExecuteStatement(const CScriptValue&, CAction&) override {}
  // Passes an empty string value on to ExecuteStatement through the virtual call, so a test that
  // overrides only ExecuteStatement sees both ways of running.
  void Execute(CAction& action) override { ExecuteStatement(MakeStringValue(""), action); }
  void AddMessageListener(CMessageListener*, int) override {}
  void RemoveMessageListener(CMessageListener*) override {}
  CNodeBase* GetRootNode() override { return nullptr; }
  // The context is its own parent and root. Code that climbs through parents until it meets null
  // would not end here, so a test for such code has to override this.
  CScriptContext* GetParentContext() override { return this; }
  CScriptContext* GetRootContext() override { return this; }
  CSceneManager* GetSceneManager() override { return nullptr; }
  CScriptModuleSet* GetLocalModuleSet() override { return nullptr; }
  CFocusManager* GetFocusNavigator() override { return nullptr; }
  CControlGroupStack* GetControlGroupStack() override { return nullptr; }
  CSoundManager* GetSoundManager() override { return nullptr; }
  double GetStageTempo() override { return 1.0; }

 private:
  // Both are returned by reference, so they have to live as long as the context and cannot be
  // temporaries.
  CHandlerRef position_;
  CScriptVariableTable variables_;
};

}  // namespace standin

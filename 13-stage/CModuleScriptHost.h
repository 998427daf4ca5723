#pragma once

#include <cstdint>
#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptFrame.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CStatementBlock.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CWaiterSlot.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CCompiledModuleSet.h"
#include "13-stage/CReadyBlock.h"

// The source-file ids and lines of a host's fatal errors.
struct CModuleHostErrors {
  int callInFileId;
  int callInLine;
  int bindFileId;
  int bindModuleLine;
  int bindLabelLine;
};

// The script running of a host that runs script files of its own, the stage and the sub-stage: its module set,
// program counter, call stack, variables, ready block, waiter and script threads, and the label calls on them.
// Context is the script context interface the host builds on; the host runs a label called from outside at once
// (RunCalledLabel) and decides how the run flags combine (IsRunning).
template <class Context>
class CModuleScriptHost : public Context {
 public:
  void ResetScript() override {
    position_.Reset();
    callStack_.Reset();
    variables_.Clear();
    ready_.Clear();
    running_ = false;
    continue_ = false;
  }
  // A label of the current module (of the script file when nothing runs), bound to the call's arguments.
  void CallLabel(const CScriptCommand& call) override {
    callStack_.PushCopy();
    if (position_.GetCurrent() != nullptr) {
      position_.CallLocal(call.GetName());
    } else {
      position_.CallFar(scriptPath_, call.GetName());
    }
    BindArguments(call);
    RunCalledLabel();
  }
  void CallLabelHere(const CScriptCommand& call) override {
    CPath path;
    GetCurrentModulePath(path);
    CallLabelIn(path, call);
  }
  void CallLabelIn(const CPath& modulePath, const CScriptCommand& call) override {
    this->LoadModule(modulePath);
    PushModuleFrame(modulePath, RequireModule(modulePath, errors_.callInFileId, errors_.callInLine));
    position_.CallFar(modulePath, call.GetName());
    BindArguments(call);
    RunCalledLabel();
  }
  void ReturnFromLabel() override {
    position_.Return();
    callStack_.Pop();
  }
  void SetActive(bool active) override {
    position_.ClearWait();
    running_ = active;
  }
  bool IsIdle() override { return position_.IsDisabled(); }
  void CancelWait() override { waiter_.End(); }
  CHandlerRef& GetHandlerRef() override { return position_; }
  const CScriptClass* GetLabelScope() override {
    if (position_.IsDisabled()) {
      return nullptr;
    }
    CCompiledModule* module = modules_.FindCompiled(position_.GetModulePath());
    return module != nullptr ? &module->GetGlobalScope() : nullptr;
  }
  CScriptModuleSet* GetFunctionModuleSet() override { return &modules_; }
  CScriptModuleSet* GetModuleSet() override { return &modules_; }
  CScriptVariableTable& GetVariableTable() override { return variables_; }
  CNodeUpdateList* GetThreadList() override { return &threads_; }
  void GetDefaultModulePath(CPath& out) override { out = scriptPath_; }
  void GetCurrentModulePath(CPath& out) override {
    out = position_.GetModulePath();
    if (out.GetText().empty()) {
      out = scriptPath_;
    }
  }
  void BeginReady(std::int32_t ms) override { ready_.Reset(ms); }
  void EndReady() override { ready_.EndSection(); }

  CCompiledModuleSet& GetModules() { return modules_; }
  CReadyBlock& GetReadyBlock() { return ready_; }
  const CPath& GetScriptPath() const { return scriptPath_; }
  const CScriptCommand& GetStartCommand() const { return startCommand_; }
  CWaitingAction* GetWaiter() const { return waiter_.Get(); }

 protected:
  CModuleScriptHost(CPath scriptPath, CScriptCommand startCommand, const CModuleHostErrors& errors)
      : scriptPath_(std::move(scriptPath)), startCommand_(std::move(startCommand)), errors_(errors) {
    // Nothing to run until a script starts.
    position_.Reset();
    ready_.SetOwner(this);
  }
  // A copy with the other's script and start command and no script state.
  CModuleScriptHost(const CModuleScriptHost& other)
      : Context(other), scriptPath_(other.scriptPath_), startCommand_(other.startCommand_), errors_(other.errors_) {
    position_.Reset();
    ready_.SetOwner(this);
  }

  // Runs a label just called, up to its first wait.
  virtual void RunCalledLabel() = 0;

  // Loads the script and starts the command's label in it (nothing is called for a command without a name).
  void StartScript(const CPath& path, const CScriptCommand& command, int fileId, int line) {
    this->LoadModule(path);
    PushModuleFrame(path, RequireModule(path, fileId, line));
    running_ = true;
    if (!command.GetName().empty()) {
      CallLabelIn(path, command);
    }
  }
  CCompiledModule& RequireModule(const CPath& path, int fileId, int line) {
    CCompiledModule* module = modules_.FindCompiled(path);
    if (module == nullptr) {
      RaiseInternalError(fileId, line);
    }
    return *module;
  }
  void PushModuleFrame(const CPath& path, CCompiledModule& module) {
    auto frame = std::make_unique<CScriptFrame>();
    frame->modulePath = path;
    frame->locals = &variables_;
    frame->moduleVariables = &module.GetVariables();
    frame->moduleFunctions = &module.GetGlobalScope().GetFunctions();
    callStack_.Push(std::move(frame));
  }
  // The label of the current position is bound to the call's arguments.
  void BindArguments(const CScriptCommand& call) {
    CCompiledModule& module = RequireModule(position_.GetModulePath(), errors_.bindFileId, errors_.bindModuleLine);
    const CStatementBlockMap& labels = module.GetGlobalScope().GetMotions();
    auto label = labels.find(position_.GetLabelName());
    if (label == labels.end() || label->second == nullptr) {
      RaiseInternalError(errors_.bindFileId, errors_.bindLabelLine);
    }
    label->second->BindCallArguments(*this, call);
  }

  CCompiledModuleSet modules_;
  CHandlerRef position_;
  CScriptVariableTable variables_;
  CScriptCallStack callStack_;
  CReadyBlock ready_;
  CPath scriptPath_;
  CScriptCommand startCommand_;
  bool running_ = false;
  // Set at the start of each run pass; a discarded frame clears it.
  bool continue_ = false;
  CWaiterSlot waiter_;
  CNodeUpdateList threads_;

 private:
  CModuleHostErrors errors_;
};

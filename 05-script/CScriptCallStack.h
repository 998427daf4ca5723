#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "05-script/CCallRecord.h"
#include "05-script/CScriptFrame.h"

class CScriptContext;
class CScriptModule;
class CScriptTypedValue;
class CScriptValue;

// The frames of the script code a context runs, the top last; never empty while in use. Resolves variable and
// function names for the context and performs calls of script functions and of script-class methods.
class CScriptCallStack {
 public:
  CScriptCallStack();
  virtual ~CScriptCallStack() = default;
  CScriptCallStack(const CScriptCallStack&) = delete;
  CScriptCallStack& operator=(const CScriptCallStack&) = delete;

  void Push(std::unique_ptr<CScriptFrame> frame);
  void PushCopy();
  // Removes the top frame; an empty stack is left as it is.
  void Pop();
  // Back to one empty base frame.
  void Reset();

  // The top frame, or null when the stack is empty.
  CScriptFrame* GetTop() const { return frames_.empty() ? nullptr : frames_.back().get(); }
  int GetDepth() const { return static_cast<int>(frames_.size()); }

  // A qualified name in the named module's variables only; a plain name through the top frame: locals, instance
  // members, owner members, module variables.
  CScriptTypedValue* FindVariable(CScriptContext& context, const CQualifiedName& name);
  // A qualified name in the named module's functions; a plain name through the top frame: the running method's
  // class, the owner's methods, the module's functions.
  const CStatementBlock* FindFunction(CScriptContext& context, const CQualifiedName& name);
  // 0 when the function was found and called (its result assigned to out), 1 when no function of that name is
  // visible (nothing called, out untouched).
  int CallFunction(CScriptContext& context, const CCallRecord& call, CScriptValue& out);
  // Runs the method named by the call in the named class on the instance, with the given locals; returns 0.
  int CallByName(CScriptContext& context, std::string_view className, CScriptVariableTable* locals,
                 CMemberMap* instance, const CCallRecord& call, CScriptValue& out);
  // The script class of that name in the current module.
  const CScriptClass* FindClass(CScriptContext& context, std::string_view name);

  // The module of the top frame; the function path asks the context's function module set.
  CScriptModule& CurrentModule(CScriptContext& context, bool functionPath = false);
  // The module a qualifier names ("<global>": the current one); path receives its path when given.
  CScriptModule& ResolveModule(CScriptContext& context, std::string_view qualifier, CPath* path,
                               bool functionPath = false);

 private:
  class CFrameGuard;
  enum class FunctionHit { kNone, kMethod, kOwnerMethod, kModule };
  static const CStatementBlock* LookUpFunction(const CScriptFrame& frame, std::string_view name, FunctionHit& hit);
  // A copy of the top frame without instance, owner and class: the frame of a module-level call.
  CScriptFrame& PushModuleFrame();
  CScriptValue Run(CScriptContext& context, const CStatementBlock& function, const CCallRecord& call);

  std::vector<std::unique_ptr<CScriptFrame>> frames_;
};

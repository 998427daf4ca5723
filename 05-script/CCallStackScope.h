#pragma once

#include <span>
#include <string>
#include <string_view>

#include "05-script/CFunctionScope.h"
#include "05-script/CVariableScope.h"

class CScriptCallStack;
class CScriptContext;

// The names a script context resolves through its own call stack first (the script functions, variables and
// classes its frames see) and through the scopes around it after: the enclosing context's, and at the top the
// stage's engine functions and share variables. The context gives its call stack and itself.
class CCallStackScope : public CFunctionScope, public CVariableScope {
 public:
  bool HasFunction(const CQualifiedName& name) override;
  CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffects(const CQualifiedName& name, bool& sideEffects) override;
  // A script function of the frames, else the enclosing scopes with the context's root node as the call's node.
  void CallFunction(CScriptValue& result, const CCallRecord& call) override;
  void CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                  const CCallRecord& call) override;
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override;
  const IScriptClass* FindClass(std::string_view name) override;

  virtual CScriptCallStack& GetCallStack() = 0;

 protected:
  virtual CScriptContext& GetScopeContext() = 0;
};

/*
 * Answers for functions and variables from the call stack's frames and turns to the outer scope
 * only when the frames report nothing, by a null pointer or a non-zero code. Class lookups and
 * methods run on a struct value stay with the call stack, while the side-effect query goes
 * straight outward. The stack and the context are fetched on each call, so nothing is cached here.
 */
#include "05-script/CCallStackScope.h"

#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CStatementBlock.h"

bool CCallStackScope::HasFunction(const CQualifiedName& name) {
  return GetCallStack().FindFunction(GetScopeContext(), name) != nullptr || HasFunctionOuter(name);
}

CScriptType CCallStackScope::GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  if (const CStatementBlock* function = GetCallStack().FindFunction(GetScopeContext(), name)) {
    return function->GetReturnType();
  }
  return GetFunctionTypeOuter(name, argTypes);
}

bool CCallStackScope::HasSideEffects(const CQualifiedName& name, bool& sideEffects) {
  return HasSideEffectsOuter(name, sideEffects);
}

void CCallStackScope::CallFunction(CScriptValue& result, const CCallRecord& call) {
  CScriptContext& context = GetScopeContext();
  // Zero ends the call here; a non-zero code passes the same record and result on to the outer
  // scope.
  if (GetCallStack().CallFunction(context, call, result) != 0) {
    CallFunctionOuter(result, call, context.GetRootNode());
  }
}

void CCallStackScope::CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                                 const CCallRecord& call) {
  CScriptContext& context = GetScopeContext();
  // The variable table and the members go by address, so what the call writes through them lands
  // in the caller's instance.
  GetCallStack().CallByName(context, className, &context.GetVariableTable(), &instance.GetMembers(), call, result);
}

CScriptTypedValue* CCallStackScope::ResolveVariable(const CQualifiedName& name) {
  if (CScriptTypedValue* variable = GetCallStack().FindVariable(GetScopeContext(), name)) {
    return variable;
  }
  return ResolveVariableOuter(name);
}

const IScriptClass* CCallStackScope::FindClass(std::string_view name) {
  return GetCallStack().FindClass(GetScopeContext(), name);
}

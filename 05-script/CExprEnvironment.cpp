/*
 * Routes what an expression asks for to the function scope, the built-in table or the variable
 * scope. The function scope comes first, so its names hide built-ins of the same name, and a
 * qualified name never reaches the built-ins.
 */
#include "05-script/CExprEnvironment.h"

#include "02-base/errors/CException.h"
#include "05-script/BuiltinFunctions.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CVariableScope.h"

void CExprEnvironment::CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& structName,
                                  const CCallRecord& call) {
  if (functions_ == nullptr) {
    throw CException_Operate();
  }
  functions_->CallByName(result, instance, structName, call);
}

void CExprEnvironment::CallFunction(CScriptValue& result, const CCallRecord& call) {
  if (functions_ != nullptr && functions_->HasFunction(call)) {
    functions_->CallFunction(result, call);
    return;
  }
  if (call.IsPlain()) {
    if (const CScriptFunction* function = FindBuiltinFunction(call.name)) {
      // The built-in receives this environment, so it can resolve names as the calling expression
      // does.
      function->Call(result, *this, call.args);
      return;
    }
  }
  throw CException_Operate();
}

CScriptType CExprEnvironment::GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  if (functions_ != nullptr) {
    CScriptType type = functions_->GetFunctionType(name, argTypes);
    // An empty type counts as unknown and lets the lookup go on to the built-ins; HasFunction is
    // not asked here.
    if (!CScriptType::IsSame(type, CScriptType())) {
      return type;
    }
  }
  if (name.IsPlain()) {
    if (const CScriptFunction* function = FindBuiltinFunction(name.name)) {
      CScriptType type = function->Signature(argTypes);
      if (type.GetKind() != kKindNone) {
        return type;
      }
    }
  }
  throw CException_Operate();
}

bool CExprEnvironment::HasSideEffects(const CQualifiedName& name, bool& sideEffects) {
  if (functions_ != nullptr && functions_->HasFunction(name)) {
    // Once the scope has the name its answer is final, even when it is false; no built-in is
    // tried.
    return functions_->HasSideEffects(name, sideEffects);
  }
  if (!name.IsPlain()) {
    // sideEffects is left untouched when the name is unknown, so callers must test the return
    // value first.
    return false;
  }
  if (const CScriptFunction* function = FindBuiltinFunction(name.name)) {
    sideEffects = function->HasSideEffects();
    return true;
  }
  return false;
}

CScriptTypedValue* CExprEnvironment::FindVariable(const CQualifiedName& name) {
  return variables_ != nullptr ? variables_->ResolveVariable(name) : nullptr;
}

const IScriptClass* CExprEnvironment::FindClass(std::string_view name) {
  return variables_ != nullptr ? variables_->FindClass(name) : nullptr;
}

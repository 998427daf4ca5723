// The compiler as the name scope of the expressions it compiles: variables, struct definitions and functions,
// then the creator's outer scopes.

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/IScriptModuleHost.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

// Answers the lookups that expressions make while they are being compiled, returning the first
// match and stopping there. A plain name goes from the innermost scope outwards: block variables,
// then the current struct, the current class, the module and finally the creator's scope. A
// qualified name goes through ResolveQualifier to one module and is looked up there alone, so a
// miss never falls back to the outer scope. Calls and side-effect queries skip the compiler's own
// functions and go straight to the outer function scope.
CScriptModule* CScriptCompiler::ResolveQualifier(const std::string& qualifier, int aliasLine, int setLine) {
  // The global qualifier returns module_ as it is, which may be null; the other ways to fail raise
  // an error instead of returning null.
  if (qualifier == kGlobalQualifier) {
    return module_;
  }
  // An alias is resolved in two steps, first to the path it imports and then to the module loaded
  // under that path. Each step has its own error line: aliasLine for an unknown alias, setLine
  // when no host, no set or no such module is found.
  const CPath* path = module_ != nullptr ? module_->FindImport(qualifier) : nullptr;
  if (path == nullptr) {
    RaiseSintaxError(kArgumentFileId, aliasLine);
  }
  CScriptModuleSet* set = host_ != nullptr ? host_->GetModuleSet() : nullptr;
  CScriptModule* module = set != nullptr ? set->Find(*path) : nullptr;
  if (module == nullptr) {
    RaiseSintaxError(kArgumentFileId, setLine);
  }
  return module;
}

CScriptTypedValue* CScriptCompiler::ResolveVariable(const CQualifiedName& name) {
  if (!name.IsPlain()) {
    CScriptModule* module = ResolveQualifier(name.qualifier, 30, 35);
    if (module == nullptr) {
      return nullptr;
    }
    CMemberMap& globals = module->GetVariables();
    auto found = globals.find(name.name);
    return found != globals.end() ? &found->second : nullptr;
  }
  // Locals come first, so a block variable hides a struct member, class member or global of the
  // same name.
  if (CScriptTypedValue* local = variables_.Find(name.name)) {
    return local;
  }
  if (currentStruct_ != nullptr) {
    if (CScriptTypedValue* member = currentStruct_->GetMembers().FindMember(name.name)) {
      return member;
    }
  }
  if (currentClass_ != nullptr) {
    if (CScriptTypedValue* member = currentClass_->GetMembers().FindMember(name.name)) {
      return member;
    }
  }
  if (module_ != nullptr) {
    if (CScriptTypedValue* global = module_->GetScope().GetMembers().FindMember(name.name)) {
      return global;
    }
  }
  return ResolveVariableOuter(name);
}

// With no outer scope the search ends in null, which tells the caller that the name is unknown.
CScriptTypedValue* CScriptCompiler::ResolveVariableOuter(const CQualifiedName& name) {
  return outerVariables_ != nullptr ? outerVariables_->ResolveVariableOuter(name) : nullptr;
}

const IScriptClass* CScriptCompiler::FindClass(std::string_view name) {
  return module_ != nullptr ? module_->FindStruct(name) : nullptr;
}

// Searches only what this compiler can see itself. On null, qualifiedMiss tells the two failures
// apart: true means the named module lacks the function and the search is over, false means the
// caller may still ask the outer scope.
const CCompiledBlock* CScriptCompiler::FindVisibleFunction(const CQualifiedName& name, bool& qualifiedMiss) {
  qualifiedMiss = false;
  if (!name.IsPlain()) {
    CScriptModule* module = ResolveQualifier(name.qualifier, 52, 57);
    const CStatementBlockMap& functions = module->GetGlobalScope().GetFunctions();
    auto found = functions.find(name.name);
    // The map holds statement blocks of a general type; an entry that is not a CCompiledBlock
    // counts as a miss, the same as an absent name.
    const auto* function =
        found != functions.end() ? dynamic_cast<const CCompiledBlock*>(found->second.get()) : nullptr;
    qualifiedMiss = function == nullptr;
    return function;
  }
  if (currentStruct_ != nullptr) {
    if (const CCompiledBlock* function = currentStruct_->FindFunction(name.name)) {
      return function;
    }
  }
  if (currentClass_ != nullptr) {
    if (const CCompiledBlock* function = currentClass_->FindFunction(name.name)) {
      return function;
    }
  }
  return module_ != nullptr ? module_->GetScope().FindFunction(name.name) : nullptr;
}

bool CScriptCompiler::HasFunction(const CQualifiedName& name) {
  bool qualifiedMiss = false;
  if (FindVisibleFunction(name, qualifiedMiss) != nullptr) {
    return true;
  }
  return !qualifiedMiss && name.IsPlain() && HasFunctionOuter(name);
}

CScriptType CScriptCompiler::GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  bool qualifiedMiss = false;
  if (const CCompiledBlock* function = FindVisibleFunction(name, qualifiedMiss)) {
    return function->CheckCallArguments(argTypes);
  }
  // An empty type is the answer for a function missing from its named module; asking the outer
  // scope could match a name that the qualifier ruled out.
  if (qualifiedMiss) {
    return CScriptType();
  }
  return GetFunctionTypeOuter(name, argTypes);
}

bool CScriptCompiler::HasSideEffects(const CQualifiedName& name, bool& sideEffects) {
  return HasSideEffectsOuter(name, sideEffects);
}

void CScriptCompiler::CallFunction(CScriptValue& result, const CCallRecord& call) {
  CallFunctionOuter(result, call, nullptr);
}

void CScriptCompiler::CallByName(CScriptValue& result, CScriptStruct& /*instance*/, const std::string& /*className*/,
                                 const CCallRecord& /*call*/) {
  // Script functions never run while compiling.
  result = CScriptValue();
}

bool CScriptCompiler::HasFunctionOuter(const CQualifiedName& name) {
  return outerFunctions_ != nullptr && outerFunctions_->HasFunctionOuter(name);
}

CScriptType CScriptCompiler::GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  return outerFunctions_ != nullptr ? outerFunctions_->GetFunctionTypeOuter(name, argTypes) : CScriptType();
}

// Without an outer scope this returns false and leaves sideEffects as the caller set it.
bool CScriptCompiler::HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) {
  return outerFunctions_ != nullptr && outerFunctions_->HasSideEffectsOuter(name, sideEffects);
}

void CScriptCompiler::CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) {
  if (outerFunctions_ != nullptr) {
    outerFunctions_->CallFunctionOuter(result, call, contextNode);
  } else {
    // The result is overwritten even when nobody can take the call, so no earlier value is left in
    // it.
    result = CScriptValue();
  }
}

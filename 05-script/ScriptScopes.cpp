/*
 * Answers the outer lookups of both scope classes with nothing found: false, a default-constructed
 * type or value, or a null pointer.
 */
#include "05-script/CFunctionScope.h"
#include "05-script/CVariableScope.h"

namespace {
constexpr int kEngineLevel = 700;
}

bool CFunctionScope::HasFunctionOuter(const CQualifiedName&) { return false; }

CScriptType CFunctionScope::GetFunctionTypeOuter(const CQualifiedName&, std::span<const CScriptType>) {
  return CScriptType();
}

// The bool is left unwritten, so a caller cannot rely on it after false.
bool CFunctionScope::HasSideEffectsOuter(const CQualifiedName&, bool&) { return false; }

void CFunctionScope::CallFunctionOuter(CScriptValue& result, const CCallRecord&, CNodeBase*) {
  result = CScriptValue();
}

CScriptTypedValue* CVariableScope::ResolveVariableOuter(const CQualifiedName&) { return nullptr; }

int CVariableScope::GetCompileLevel() { return kEngineLevel; }

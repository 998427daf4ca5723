/*
 * Copies a class's compiled bodies and members and answers lookups in them by name. The bodies sit
 * in maps of the general block type, so the copy and the lookups cast them to CCompiledBlock, and
 * a body of another type counts as absent. A call's result type comes from the functions alone;
 * motions are not consulted.
 */
#include "13-stage/CCompiledClass.h"

#include "02-base/errors/CException.h"

namespace {
void CopyClassBlocks(CStatementBlockMap& to, const CStatementBlockMap& from) {
  for (const auto& [name, block] : from) {
    const auto* compiled = dynamic_cast<const CCompiledBlock*>(block.get());
    // The name stays in the map even without a compiled body to copy; FindClassBlock reads the
    // null entry as not found.
    to[name] = compiled != nullptr ? std::make_unique<CCompiledBlock>(*compiled) : nullptr;
  }
}

const CCompiledBlock* FindClassBlock(const CStatementBlockMap& blocks, std::string_view name) {
  auto found = blocks.find(name);
  return found != blocks.end() ? dynamic_cast<const CCompiledBlock*>(found->second.get()) : nullptr;
}
}  // namespace

CCompiledClass::CCompiledClass(const CCompiledClass& other) : CScriptClass(), members_(other.members_) {
  CopyClassBlocks(motions_, other.motions_);
  CopyClassBlocks(functions_, other.functions_);
}

const CScriptTypedValue* CCompiledClass::FindMemberDeclaration(std::string_view name) const {
  return members_.FindMember(name);
}

CScriptType CCompiledClass::GetMethodResultType(std::string_view name, std::span<const CScriptType> argTypes) const {
  const CCompiledBlock* function = FindFunction(name);
  if (function == nullptr) {
    throw CException_Operate();
  }
  return function->CheckCallArguments(argTypes);
}

const CCompiledBlock* CCompiledClass::FindFunction(std::string_view name) const {
  return FindClassBlock(functions_, name);
}

const CCompiledBlock* CCompiledClass::FindMotion(std::string_view name) const { return FindClassBlock(motions_, name); }

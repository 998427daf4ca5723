/*
 * Looks names up in one module's tables and empties those tables for reuse, answering null for a
 * name that is not there.
 */
#include "13-stage/CCompiledModule.h"

namespace {
const CCompiledClass* FindModuleClass(const CCompiledModule::ClassMap& map, std::string_view name) {
  auto found = map.find(name);
  return found != map.end() ? found->second.get() : nullptr;
}
}  // namespace

const CScriptClass* CCompiledModule::FindClass(std::string_view name) const {
  if (const CCompiledClass* definition = FindModuleClass(structs_, name)) {
    return definition;
  }
  return FindModuleClass(classes_, name);
}

const CCompiledClass* CCompiledModule::FindStruct(std::string_view name) const {
  return FindModuleClass(structs_, name);
}

const CPath* CCompiledModule::FindImport(std::string_view alias) const {
  auto found = aliases_.find(alias);
  // An alias whose path is empty counts as undeclared.
  return found != aliases_.end() && !found->second.GetText().empty() ? &found->second : nullptr;
}

// path_ stays as constructed, so the module keeps its identity and can be filled again.
void CCompiledModule::Clear() {
  globalScope_.GetMotions().clear();
  globalScope_.GetFunctions().clear();
  globalScope_.GetMembers().Clear();
  classes_.clear();
  structs_.clear();
  styles_.GetRegistry().Clear();
  aliases_.clear();
  version_ = kDefaultVersion;
}

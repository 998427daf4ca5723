/*
 * Looks up a compiled module's structs, classes and import aliases by name, with null for an
 * unknown one, and resets the module.
 */
#include "script/compiler/CCompiledModule.h"

namespace {
const CCompiledClass* FindIn(const CCompiledModule::ClassMap& map, std::string_view name) {
  auto found = map.find(name);
  return found != map.end() ? found->second.get() : nullptr;
}
}  // namespace

const CScriptClass* CCompiledModule::FindClass(std::string_view name) const {
  // Structs come first, so a struct hides a class of the same name.
  if (const CCompiledClass* definition = FindIn(structs_, name)) {
    return definition;
  }
  return FindIn(classes_, name);
}

const CCompiledClass* CCompiledModule::FindStruct(std::string_view name) const { return FindIn(structs_, name); }

const CPath* CCompiledModule::FindImport(std::string_view alias) const {
  auto found = aliases_.find(alias);
  // An alias with an empty path counts as not found.
  return found != aliases_.end() && !found->second.GetText().empty() ? &found->second : nullptr;
}

// Pointers from the lookups above must not be used after this.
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

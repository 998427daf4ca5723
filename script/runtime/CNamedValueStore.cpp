/*
 * Keeps script values in a name-ordered map whose entries stay at one address, so a later Set
 * never moves what Find returned.
 */
#include "script/runtime/CNamedValueStore.h"

void CNamedValueStore::Set(const std::string& name, const CScriptValue& value) {
  const auto [it, inserted] = entries_.try_emplace(name, value);
  if (!inserted) {
    it->second.Assign(value);
  }
}

const CScriptValue* CNamedValueStore::Find(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

#pragma once

#include <map>
#include <string>
#include <string_view>

#include "script/runtime/CScriptValue.h"

// A saveable table of script values by name (byte-wise, case-sensitive order).
class CNamedValueStore {
 public:
  using Entries = std::map<std::string, CScriptValue, std::less<>>;

  // Stores a copy of the value: a new entry, or the existing entry's value replaced.
  void Set(const std::string& name, const CScriptValue& value);
  // The value of that name, or null.
  const CScriptValue* Find(std::string_view name) const;
  void Clear() { entries_.clear(); }

  const Entries& GetEntries() const { return entries_; }

 private:
  Entries entries_;
};

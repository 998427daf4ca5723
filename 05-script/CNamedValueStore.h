#pragma once

#include <map>
#include <string>
#include <string_view>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptValue.h"

// A saveable table of script values by name (byte-wise, case-sensitive order).
class CNamedValueStore : public CSerializable {
 public:
  using Entries = std::map<std::string, CScriptValue, std::less<>>;

  // Stores a copy of the value: a new entry, or the existing entry's value replaced.
  void Set(const std::string& name, const CScriptValue& value);
  // The value of that name, or null.
  const CScriptValue* Find(std::string_view name) const;
  void Clear() { entries_.clear(); }

  // Entry count (int32), then per entry in name order the name and a 0 byte and the value. Reading empties the
  // store first; a repeated name keeps the later value.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  const Entries& GetEntries() const { return entries_; }

 private:
  Entries entries_;
};

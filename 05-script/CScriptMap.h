#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"
#include "05-script/IScriptMethodTarget.h"

// The payload of a map value: key and value types (kind 0 when not fixed) and the entries in ascending key order,
// no two keys equivalent.
class CScriptMap final : public CSerializable, public IScriptMethodTarget {
 public:
  using Entries = std::map<CScriptValue, CScriptValue, CValueLess>;

  CScriptMap() = default;
  CScriptMap(CScriptType keyType, CScriptType valueType)
      : keyType_(std::move(keyType)), valueType_(std::move(valueType)) {}
  CScriptMap(const CScriptMap& other) = default;
  CScriptMap& operator=(const CScriptMap&) = delete;
  ~CScriptMap() override = default;

  // Replaces key type, value type and entries by copies of the source's.
  void Assign(const CScriptMap& source);

  CScriptType GetKeyType() const;
  CScriptType GetValueType() const;

  int Size() const { return static_cast<int>(entries_.size()); }
  const Entries& GetEntries() const { return entries_; }
  // Stores a copy of the value: under a copy of the key, or in place of the value of an equivalent key (whose
  // stored key stays).
  void Insert(const CScriptValue& key, const CScriptValue& value);
  // The value of an equivalent key, or null.
  const CScriptValue* Find(const CScriptValue& key) const;
  void Erase(const CScriptValue& key) { entries_.erase(key); }
  void Clear() { entries_.clear(); }

  static bool IsEqual(const CScriptMap& a, const CScriptMap& b);
  static bool Less(const CScriptMap& a, const CScriptMap& b);
  static bool LessOrEqual(const CScriptMap& a, const CScriptMap& b);

  std::string ToDebugString() const;

  // The entry count (int32), then each entry in key order: the key, then the value, as whole values. Reading
  // replaces the entries; a later equivalent key replaces the value.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);

 private:
  CScriptType keyType_;
  CScriptType valueType_;
  Entries entries_;
};

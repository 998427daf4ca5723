#pragma once

#include <map>
#include <string>
#include <string_view>

#include "02-base/serial/CSerializable.h"
#include "05-script/CScriptTypedValue.h"

class CNamedValueStore;

// Members by name, each a declared type with its value; names unique, in byte-wise order. The same map form holds
// the locals of a block scope and the variables of a module.
using CMemberMap = std::map<std::string, CScriptTypedValue, std::less<>>;

// Member count (int32), then per member in name order: the name and a 0 byte, the declared type, the value. Reading
// empties the map first; a repeated name keeps the later member.
void SerializeMemberMap(CBinaryStream& stream, CMemberMap& members);
void WriteMemberMap(CBinaryStream& stream, const CMemberMap& members);

// The payload of a struct value: its members. The struct's name is the struct name of the value's type.
class CScriptStruct : public CSerializable {
 public:
  CScriptStruct() = default;
  CScriptStruct(const CScriptStruct&) = default;
  CScriptStruct& operator=(const CScriptStruct&) = default;
  ~CScriptStruct() override = default;

  // The members become copies of other's; self-assignment changes nothing.
  void Assign(const CScriptStruct& other);

  CMemberMap& GetMembers() { return members_; }
  const CMemberMap& GetMembers() const { return members_; }
  bool HasMember(std::string_view name) const { return members_.find(name) != members_.end(); }
  // The member of that name, or null.
  CScriptTypedValue* FindMember(std::string_view name);
  const CScriptTypedValue* FindMember(std::string_view name) const;
  // Adds the member, or replaces the one of that name.
  void SetMember(const std::string& name, const CScriptTypedValue& member);
  void Clear() { members_.clear(); }

  // Same member names with the same declared types; values are not compared.
  bool HasSameLayout(const CScriptStruct& other) const;
  // Same names, declared types and values.
  bool IsEqual(const CScriptStruct& other) const;

  // The member map layout (SerializeMemberMap).
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  // Records into the store the members of current whose values differ from baseline. 0 when the walk ended with
  // baseline, 1 when the member names differ, 2 when the declared types differ; the store then holds the changes
  // found before the mismatch.
  static int CollectChangedValues(const CScriptStruct& baseline, CNamedValueStore& store, const CScriptStruct& current);
  // Writes every stored value into the member of its name when the member's declared type takes it; other names
  // and values are skipped.
  static void ApplyStoredValues(const CNamedValueStore& store, CScriptStruct& target);

 private:
  CMemberMap members_;
};

/*
 * Keeps a struct's members in a map ordered by name, and compares, patches and stores them.
 * Comparison and change collection walk two such maps side by side and rely on that shared order.
 * CollectChangedValues fills a store with the values that differ, and ApplyStoredValues lays
 * stored values over a struct. Serialization runs through free functions that take a bare map, so
 * another owner of such a map can use the same layout.
 */
#include "05-script/CScriptStruct.h"

#include "02-base/serial/CBinaryStream.h"
#include "05-script/CNamedValueStore.h"
#include "05-script/ContainerSupport.h"

void CScriptStruct::Assign(const CScriptStruct& other) {
  if (this != &other) {
    members_ = other.members_;
  }
}

CScriptTypedValue* CScriptStruct::FindMember(std::string_view name) {
  const auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

const CScriptTypedValue* CScriptStruct::FindMember(std::string_view name) const {
  const auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

void CScriptStruct::SetMember(const std::string& name, const CScriptTypedValue& member) {
  // Replaces declared type and value together, unlike TrySet, which keeps the declared type.
  members_.insert_or_assign(name, member);
}

namespace {

// Walks two member maps in name order while the pairs have equal names, the same declared types and, when
// compareValues is set, equal values.
bool SameMembers(const CMemberMap& a, const CMemberMap& b, bool compareValues) {
  // With equal sizes the loop need only test x against the end; y cannot run past b.
  if (a.size() != b.size()) {
    return false;
  }
  auto y = b.begin();
  for (auto x = a.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || !CScriptType::IsSame(x->second.GetType(), y->second.GetType())) {
      return false;
    }
    if (compareValues && !x->second.GetValue().IsEqual(y->second.GetValue())) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CScriptStruct::HasSameLayout(const CScriptStruct& other) const {
  return SameMembers(members_, other.members_, false);
}

bool CScriptStruct::IsEqual(const CScriptStruct& other) const {
  return this == &other || SameMembers(members_, other.members_, true);
}

int CScriptStruct::CollectChangedValues(const CScriptStruct& baseline, CNamedValueStore& store,
                                        const CScriptStruct& current) {
  store.Clear();
  auto y = current.members_.begin();
  for (auto x = baseline.members_.begin(); x != baseline.members_.end(); ++x, ++y) {
    // No size check comes first, so y is tested before it is read. Baseline {a, c} against current
    // {a, b, c} gives 1 where c meets b; baseline {a} against {a, b} ends after a and gives 0.
    if (y == current.members_.end() || x->first != y->first) {
      return 1;
    }
    if (!CScriptType::IsSame(x->second.GetType(), y->second.GetType())) {
      return 2;
    }
    if (!x->second.GetValue().IsEqual(y->second.GetValue())) {
      store.Set(y->first, y->second.GetValue());
    }
  }
  return 0;
}

void CScriptStruct::ApplyStoredValues(const CNamedValueStore& store, CScriptStruct& target) {
  for (const auto& [name, value] : store.GetEntries()) {
    if (CScriptTypedValue* member = target.FindMember(name)) {
      // A refused value leaves the member as it was, so the result can be ignored.
      member->TrySet(value);
    }
  }
}

void SerializeMemberMap(CBinaryStream& stream, CMemberMap& members) {
  if (stream.IsWriting()) {
    WriteMemberMap(stream, members);
    return;
  }
  // The map is filled in place: an error thrown during the read leaves the members read so far.
  members.clear();
  const std::int32_t count = ReadCount(stream);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name;
    stream.TransferString(name);
    CScriptTypedValue member;
    member.Serialize(stream);
    members.insert_or_assign(std::move(name), std::move(member));
  }
}

void WriteMemberMap(CBinaryStream& stream, const CMemberMap& members) {
  WriteCount(stream, members.size());
  for (const auto& [name, member] : members) {
    // TransferString can also read into its argument and map keys are const, so a copy is passed.
    std::string text = name;
    stream.TransferString(text);
    member.Write(stream);
  }
}

void CScriptStruct::Serialize(CBinaryStream& stream) { SerializeMemberMap(stream, members_); }

void CScriptStruct::Write(CBinaryStream& stream) const { WriteMemberMap(stream, members_); }

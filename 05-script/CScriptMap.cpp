/*
 * Implements the script map: ordered entries, their comparison, text and serial form, and the
 * methods scripts call by name. The method table serves both CallMethod, which runs a method, and
 * GetMethodType, which types a call. Lookups come in two kinds, by key through Find and by
 * position in key order through EntryAt. Script inserts and reading from a stream both go through
 * Insert, so an equivalent key replaces a value in both cases.
 */
#include "05-script/CScriptMap.h"

#include <iterator>

#include "02-base/errors/ErrorReport.h"
#include "05-script/ContainerSupport.h"

namespace {

constexpr int kScriptMapFileId = 20742;

using A = MethodArgs;
using R = MethodResult;
using M = CScriptMap;
using MapEntry = CScriptMap::Entries::value_type;

// Positions follow ascending key order, not the order of insertion: after inserting number keys 5
// and then 2, position 0 is the entry of key 2. Inserting or erasing an entry can therefore shift
// the positions of others.
const MapEntry& EntryAt(const M& map, const CScriptValue& index) {
  const std::size_t i = CheckedIndex(index, map.GetEntries().size());
  return *std::next(map.GetEntries().begin(), static_cast<std::ptrdiff_t>(i));
}

const CMethodTable<M>& MapMethods() {
  static const CMethodTable<M> table = {
      {"size",
       ContainerMethod<A::None, R::Int, M>([](CScriptValue& r, M& m, MethodArgValues) { r = MakeIntValue(m.Size()); })},
      {"insert", ContainerMethod<A::FirstAndSecond, R::Void, M>([](CScriptValue& r, M& m, MethodArgValues args) {
         m.Insert(args[0], args[1]);
         r = MakeVoidValue();
       })},
      {"at", ContainerMethod<A::First, R::Second, M>([](CScriptValue& r, M& m, MethodArgValues args) {
         const CScriptValue* value = m.Find(args[0]);
         // A missing key is an internal error here, and the dereference below relies on that call
         // not returning. IsExist lets a script test for the key first.
         if (value == nullptr) {
           RaiseInternalError(kScriptMapFileId, 70);
         }
         r = *value;
       })},
      {"key", ContainerMethod<A::Index, R::First, M>(
                  [](CScriptValue& r, M& m, MethodArgValues args) { r = EntryAt(m, args[0]).first; })},
      {"value", ContainerMethod<A::Index, R::Second, M>(
                    [](CScriptValue& r, M& m, MethodArgValues args) { r = EntryAt(m, args[0]).second; })},
      {"erace", ContainerMethod<A::First, R::Void, M>([](CScriptValue& r, M& m, MethodArgValues args) {
         m.Erase(args[0]);
         r = MakeVoidValue();
       })},
      {"clear", ContainerMethod<A::None, R::Void, M>([](CScriptValue& r, M& m, MethodArgValues) {
         m.Clear();
         r = MakeVoidValue();
       })},
      {"IsExist", ContainerMethod<A::First, R::Bool, M>([](CScriptValue& r, M& m, MethodArgValues args) {
         r = MakeBoolValue(m.Find(args[0]) != nullptr);
       })},
  };
  return table;
}

// Entries in key order: x before y when x's key is less, or the keys are equivalent and x's value is less
// (or less or equal, for the "<=" half of the walk).
bool EntryLess(const MapEntry& x, const MapEntry& y) {
  // Values count only when neither key is less. Written as key and value, (1, 5) is before (1, 7)
  // because the keys tie and 5 is less than 7; (2, 0) is not before (1, 9), because the second
  // test stops at the smaller key 1.
  return CScriptValue::Less(x.first, y.first) ||
         (!CScriptValue::Less(y.first, x.first) && CScriptValue::Less(x.second, y.second));
}

bool EntryLessOrEqual(const MapEntry& x, const MapEntry& y) {
  // Differs from EntryLess only for equivalent keys with equal values: (1, 5) against (1, 5) is
  // true here and false there.
  return CScriptValue::Less(x.first, y.first) ||
         (!CScriptValue::Less(y.first, x.first) && CScriptValue::LessOrEqual(x.second, y.second));
}

}  // namespace

void CScriptMap::Assign(const CScriptMap& source) {
  if (this != &source) {
    // The types are copied along with the entries, unlike in the Assign of the list and set, which
    // keeps the target's element type.
    keyType_ = source.keyType_;
    valueType_ = source.valueType_;
    entries_ = source.entries_;
  }
}

CScriptType CScriptMap::GetKeyType() const {
  // The lambda picks the key out of an entry, so the same helper can work on keys here and on
  // values in GetValueType.
  return CommonElementType(keyType_, entries_, [](const MapEntry& e) -> const CScriptValue& { return e.first; });
}

CScriptType CScriptMap::GetValueType() const {
  return CommonElementType(valueType_, entries_, [](const MapEntry& e) -> const CScriptValue& { return e.second; });
}

void CScriptMap::Insert(const CScriptValue& key, const CScriptValue& value) {
  // try_emplace stores nothing when an equivalent key is present, so the value is then assigned by
  // hand. Inserting (1, 10) and then (1, 20) leaves one entry, with the first key and the value
  // 20.
  const auto [it, inserted] = entries_.try_emplace(key, value);
  if (!inserted) {
    it->second = value;
  }
}

const CScriptValue* CScriptMap::Find(const CScriptValue& key) const {
  const auto it = entries_.find(key);
  // The pointer leads into the map's own node. It survives inserts of other keys, but dangles once
  // its entry is erased or the entries are cleared or replaced.
  return it == entries_.end() ? nullptr : &it->second;
}

bool CScriptMap::IsEqual(const CScriptMap& a, const CScriptMap& b) {
  return &a == &b || SequenceEqual(a.entries_, b.entries_, [](const MapEntry& x, const MapEntry& y) {
    return x.first.IsEqual(y.first) && x.second.IsEqual(y.second);
  });
}

bool CScriptMap::Less(const CScriptMap& a, const CScriptMap& b) {
  // A map is not less than itself, so the same object gives false without a walk; LessOrEqual
  // gives true for it.
  return &a != &b && SequenceLess(a.entries_, b.entries_, false, &EntryLess, &EntryLessOrEqual);
}

bool CScriptMap::LessOrEqual(const CScriptMap& a, const CScriptMap& b) {
  return &a == &b || SequenceLess(a.entries_, b.entries_, true, &EntryLess, &EntryLessOrEqual);
}

std::string CScriptMap::ToDebugString() const {
  // The text names the types the getters work out from the entries, which may say more than the
  // declared ones.
  const std::string types = GetKeyType().ToString() + ", " + GetValueType().ToString();
  return ContainerText("map", types, entries_,
                       [](const MapEntry& e) { return e.first.ToDebugString() + "=" + e.second.ToDebugString(); });
}

void CScriptMap::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, MapMethods(), result);
}

CScriptType CScriptMap::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                      const CScriptType& containerType) {
  return InvokeMethodByName(name, MapMethods(), argTypes, containerType);
}

void CScriptMap::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  // Insert merges into what is there, so the old entries are dropped first. Key and value types
  // are not in the stream and stay as they were.
  entries_.clear();
  const std::int32_t count = ReadCount(stream);
  for (std::int32_t i = 0; i < count; ++i) {
    // Key and value are fresh for each entry, so nothing read for the previous one can remain in
    // them.
    CScriptValue key;
    key.Serialize(stream);
    CScriptValue value;
    value.Serialize(stream);
    Insert(key, value);
  }
}

void CScriptMap::Write(CBinaryStream& stream) const {
  // The count, then key before value, is the order Serialize reads back; a change here needs the
  // same change there.
  WriteCount(stream, entries_.size());
  for (const auto& [key, value] : entries_) {
    key.Write(stream);
    value.Write(stream);
  }
}

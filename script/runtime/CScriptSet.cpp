/*
 * Gives scripts a set of values held in order without equivalents, mostly by passing the elements
 * to helpers shared with other containers. One method table serves both the type check and the
 * call, so a script method's argument rule, result type and action stay together. Assigning and
 * reading replace the elements but leave the declared element type alone.
 */
#include "script/runtime/CScriptSet.h"

#include <iterator>

#include "script/runtime/ContainerSupport.h"

namespace {

using A = MethodArgs;
using R = MethodResult;
using ScriptSet = CScriptSet;

const CMethodTable<ScriptSet>& SetMethods() {
  // Built once, on first use. The keys are the names that scripts call, so a changed spelling
  // changes which calls are found.
  static const CMethodTable<ScriptSet> table = {
      {"size",
       ContainerMethod<A::None, R::Int, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues) { r = MakeIntValue(s.Size()); })},
      {"insert", ContainerMethod<A::First, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         s.Insert(args[0]);
         r = MakeVoidValue();
       })},
      {"at", ContainerMethod<A::Index, R::First, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         // A set has no direct indexing, so the checked index is walked from the smallest element:
         // with 3, 7 and 9 stored, index 1 gives 7. The cost grows with the index.
         const std::size_t i = CheckedIndex(args[0], s.GetElements().size());
         r = *std::next(s.GetElements().begin(), static_cast<std::ptrdiff_t>(i));
       })},
      {"erace", ContainerMethod<A::First, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         s.Erase(args[0]);
         r = MakeVoidValue();
       })},
      {"clear", ContainerMethod<A::None, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues) {
         s.Clear();
         r = MakeVoidValue();
       })},
      {"IsExist", ContainerMethod<A::First, R::Bool, ScriptSet>(
                      [](CScriptValue& r, ScriptSet& s, MethodArgValues args) { r = MakeBoolValue(s.Contains(args[0])); })},
  };
  return table;
}

}  // namespace

void CScriptSet::Assign(const CScriptSet& source) {
  if (this != &source) {
    elements_ = source.elements_;
  }
}

CScriptType CScriptSet::GetElementType() const { return ValuesElementType(elementType_, elements_); }

bool CScriptSet::IsEqual(const CScriptSet& a, const CScriptSet& b) { return ValuesEqual(a.elements_, b.elements_); }

bool CScriptSet::Less(const CScriptSet& a, const CScriptSet& b) { return ValuesLess(a.elements_, b.elements_, false); }

bool CScriptSet::LessOrEqual(const CScriptSet& a, const CScriptSet& b) {
  return ValuesLess(a.elements_, b.elements_, true);
}

std::string CScriptSet::ToDebugString() const { return ValuesText("set", GetElementType(), elements_); }

void CScriptSet::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, SetMethods(), result);
}

CScriptType CScriptSet::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                      const CScriptType& containerType) {
  return InvokeMethodByName(name, SetMethods(), argTypes, containerType);
}

void CScriptSet::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  // Insertion merges into what is there, so old elements must go first or they would mix with
  // those read.
  elements_.clear();
  // Dropped equivalents can leave the set smaller than the count in the stream.
  ReadValues(stream, [this](CScriptValue&& value) { elements_.insert(std::move(value)); });
}

void CScriptSet::Write(CBinaryStream& stream) const { WriteValues(stream, elements_); }

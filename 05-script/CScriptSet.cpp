/*
 * Gives script sets their methods, using one table both to run calls and to type them. Most of the
 * set's behaviour comes from the ordered container underneath: elements are found by value,
 * equivalent ones are kept once, and a position means a place in ascending order.
 */
#include "05-script/CScriptSet.h"

#include <iterator>

#include "05-script/ContainerSupport.h"

namespace {

using A = MethodArgs;
using R = MethodResult;
using ScriptSet = CScriptSet;

const CMethodTable<ScriptSet>& SetMethods() {
  static const CMethodTable<ScriptSet> table = {
      {"size", ContainerMethod<A::None, R::Int, ScriptSet>(
                   [](CScriptValue& r, ScriptSet& s, MethodArgValues) { r = MakeIntValue(s.Size()); })},
      {"insert", ContainerMethod<A::First, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         s.Insert(args[0]);
         r = MakeVoidValue();
       })},
      {"at", ContainerMethod<A::Index, R::First, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         // After inserting the numbers 5, 2 and 5 again, the set holds 2 and 5: position 0 gives
         // 2, position 1 gives 5, and position 2 is out of range. The element is reached by
         // walking from the smallest.
         const std::size_t i = CheckedIndex(args[0], s.GetElements().size());
         r = *std::next(s.GetElements().begin(), static_cast<std::ptrdiff_t>(i));
       })},
      {"erace", ContainerMethod<A::First, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues args) {
         // The argument is a value, not a position as in the list's method of this name; a value
         // the set does not hold changes nothing.
         s.Erase(args[0]);
         r = MakeVoidValue();
       })},
      {"clear", ContainerMethod<A::None, R::Void, ScriptSet>([](CScriptValue& r, ScriptSet& s, MethodArgValues) {
         s.Clear();
         r = MakeVoidValue();
       })},
      {"IsExist",
       ContainerMethod<A::First, R::Bool, ScriptSet>(
           [](CScriptValue& r, ScriptSet& s, MethodArgValues args) { r = MakeBoolValue(s.Contains(args[0])); })},
  };
  return table;
}

}  // namespace

std::string CScriptSet::ToDebugString() const { return ElementsText("set"); }

void CScriptSet::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, SetMethods(), result);
}

CScriptType CScriptSet::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                      const CScriptType& containerType) {
  return InvokeMethodByName(name, SetMethods(), argTypes, containerType);
}

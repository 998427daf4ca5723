/*
 * Implements the script's vector: bounds-checked element access, resizing, and the methods scripts
 * call on it by name. One method table serves both CallMethod, which runs a method on the
 * elements, and GetMethodType, which works from argument types alone, so a method added to the
 * table is known to both.
 */
#include "05-script/CScriptVector.h"

#include "05-script/CScriptTypedValue.h"
#include "05-script/ContainerSupport.h"
#include "05-script/ScriptMethod.h"

namespace {

using A = MethodArgs;
using R = MethodResult;
using ScriptVector = CScriptVector;

// Built on the first call and shared by all vectors; each entry pairs a name with its argument
// rule, result type and body.
const CMethodTable<ScriptVector>& VectorMethods() {
  static const CMethodTable<ScriptVector> table = {
      {"size", ContainerMethod<A::None, R::Int, ScriptVector>(
                   [](CScriptValue& r, ScriptVector& v, MethodArgValues) { r = MakeIntValue(v.Size()); })},
      {"resize",
       ContainerMethod<A::Index, R::Void, ScriptVector>([](CScriptValue& r, ScriptVector& v, MethodArgValues args) {
         v.Resize(args[0].GetInt());
         r = MakeVoidValue();
       })},
      {"push_back",
       ContainerMethod<A::First, R::Void, ScriptVector>([](CScriptValue& r, ScriptVector& v, MethodArgValues args) {
         v.PushBack(args[0]);
         r = MakeVoidValue();
       })},
      {"clear", ContainerMethod<A::None, R::Void, ScriptVector>([](CScriptValue& r, ScriptVector& v, MethodArgValues) {
         v.Clear();
         r = MakeVoidValue();
       })},
  };
  return table;
}

}  // namespace

CScriptValue* CScriptVector::At(int index) {
  // The sign is tested before the cast, since -1 as size_t would become a huge index.
  return index >= 0 && index < Size() ? &elements_[static_cast<std::size_t>(index)] : nullptr;
}

const CScriptValue* CScriptVector::At(int index) const {
  return index >= 0 && index < Size() ? &elements_[static_cast<std::size_t>(index)] : nullptr;
}

void CScriptVector::Resize(int n) {
  // Resize(-3) gives size 0 and so empties the vector.
  const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (size <= elements_.size()) {
    elements_.resize(size);
    return;
  }
  // The default a variable of the element type starts with: int 0 for variant, which has no value of its own.
  const CScriptValue fill = CScriptTypedValue(GetElementType()).GetValue();
  // Growing a deque at its end leaves existing elements where they are, so references to them
  // survive.
  elements_.resize(size, fill);
}

std::string CScriptVector::ToDebugString() const { return ElementsText("vector"); }

void CScriptVector::CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) {
  CallMethodByName(*this, name, args, VectorMethods(), result);
}

CScriptType CScriptVector::GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                         const CScriptType& containerType) {
  return InvokeMethodByName(name, VectorMethods(), argTypes, containerType);
}

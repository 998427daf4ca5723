#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// A method object of a value kind: stateless. Signature checks the argument types (CException_Operate with an
// empty message on a mismatch) and gives the result type; the receiver type is the static type of the object the
// method is called on. Call runs the method on a receiver whose argument types Signature accepted.
template <class Receiver>
struct CScriptMethod {
  using SignatureFn = CScriptType (*)(std::span<const CScriptType> argTypes, const CScriptType& receiverType);
  using CallFn = void (*)(CScriptValue& result, Receiver& receiver, std::span<const CScriptValue> args);

  SignatureFn signature;
  bool sideEffects;
  CallFn call;

  CScriptType Signature(std::span<const CScriptType> argTypes, const CScriptType& receiverType) const {
    return signature(argTypes, receiverType);
  }
  bool HasSideEffects() const { return sideEffects; }
  void Call(CScriptValue& result, Receiver& receiver, std::span<const CScriptValue> args) const {
    call(result, receiver, args);
  }
};

// One table per value kind, from method name (byte-wise) to method object; built on first use, kept until exit.
template <class Receiver>
using CMethodTable = std::map<std::string, CScriptMethod<Receiver>, std::less<>>;

// The named method's result type for these argument types; the empty type when the table lacks the name.
template <class Receiver>
CScriptType InvokeMethodByName(std::string_view name, const CMethodTable<Receiver>& table,
                               std::span<const CScriptType> argTypes, const CScriptType& receiverType) {
  const auto it = table.find(name);
  return it == table.end() ? CScriptType() : it->second.Signature(argTypes, receiverType);
}

// Runs the named method; the result is the empty value when the table lacks the name.
template <class Receiver>
void CallMethodByName(Receiver& receiver, std::string_view name, std::span<const CScriptValue> args,
                      const CMethodTable<Receiver>& table, CScriptValue& result) {
  const auto it = table.find(name);
  if (it == table.end()) {
    result.Clear();
    return;
  }
  it->second.Call(result, receiver, args);
}

// The result type of a method called on a value of the receiver type (command, decor, vector, list, set, map); the
// empty type for a name that the kind lacks and for every other kind.
CScriptType GetValueMethodType(const CScriptType& receiverType, std::string_view name,
                               std::span<const CScriptType> argTypes);

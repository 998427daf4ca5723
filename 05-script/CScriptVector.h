#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptElements.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// The payload of a vector value: an element type (kind 0 when not fixed) and the elements in insertion order.
// Elements keep their address while others are appended, so a reference to one stays valid.
class CScriptVector final : public CScriptElements<std::deque<CScriptValue>> {
 public:
  explicit CScriptVector(CScriptType elementType = CScriptType()) : CScriptElements(std::move(elementType)) {}

  // The element at the index, or null outside 0..size-1.
  CScriptValue* At(int index);
  const CScriptValue* At(int index) const;
  const std::deque<CScriptValue>& Elements() const { return elements_; }

  void PushBack(const CScriptValue& value) { elements_.push_back(value); }
  // Shortens to n, or appends default values of the element type up to n; n below 0 acts as 0.
  void Resize(int n);

  std::string ToDebugString() const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);
};

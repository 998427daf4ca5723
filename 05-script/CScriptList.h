#pragma once

#include <list>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptElements.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// The payload of a list value: an element type (kind 0 when not fixed) and a linked sequence of elements.
class CScriptList final : public CScriptElements<std::list<CScriptValue>> {
 public:
  explicit CScriptList(CScriptType elementType = CScriptType()) : CScriptElements(std::move(elementType)) {}

  const std::list<CScriptValue>& Elements() const { return elements_; }
  void PushFront(const CScriptValue& value) { elements_.push_front(value); }
  void PushBack(const CScriptValue& value) { elements_.push_back(value); }
  // Removing from an empty list, or at an index outside 0..size-1, does nothing.
  void PopFront();
  void PopBack();
  void Erase(int index);

  std::string ToDebugString() const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);
};

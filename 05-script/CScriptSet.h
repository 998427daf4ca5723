#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptElements.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// The payload of a set value: an element type (kind 0 when not fixed) and the elements in ascending value order,
// no two equivalent (neither less than the other).
class CScriptSet final : public CScriptElements<std::set<CScriptValue, CValueLess>> {
 public:
  using Elements = std::set<CScriptValue, CValueLess>;

  explicit CScriptSet(CScriptType elementType = CScriptType()) : CScriptElements(std::move(elementType)) {}

  const Elements& GetElements() const { return elements_; }
  // Adds a copy unless an equivalent element is present.
  void Insert(const CScriptValue& value) { elements_.insert(value); }
  void Erase(const CScriptValue& value) { elements_.erase(value); }
  bool Contains(const CScriptValue& value) const { return elements_.find(value) != elements_.end(); }

  std::string ToDebugString() const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);
};

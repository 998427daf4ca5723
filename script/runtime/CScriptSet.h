#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/serial/CSerializable.h"
#include "script/runtime/CScriptType.h"
#include "script/runtime/CScriptValue.h"
#include "script/runtime/IScriptMethodTarget.h"

// The payload of a set value: an element type (kind 0 when not fixed) and the elements in ascending value order,
// no two equivalent (neither less than the other).
class CScriptSet final : public CSerializable, public IScriptMethodTarget {
 public:
  using Elements = std::set<CScriptValue, CValueLess>;

  explicit CScriptSet(CScriptType elementType = CScriptType()) : elementType_(std::move(elementType)) {}
  CScriptSet(const CScriptSet& other) = default;
  CScriptSet& operator=(const CScriptSet&) = delete;
  ~CScriptSet() override = default;

  // Replaces the elements by copies of the source's; the element type stays.
  void Assign(const CScriptSet& source);

  const CScriptType& GetDeclaredElementType() const { return elementType_; }
  CScriptType GetElementType() const;

  int Size() const { return static_cast<int>(elements_.size()); }
  const Elements& GetElements() const { return elements_; }
  // Adds a copy unless an equivalent element is present.
  void Insert(const CScriptValue& value) { elements_.insert(value); }
  void Erase(const CScriptValue& value) { elements_.erase(value); }
  bool Contains(const CScriptValue& value) const { return elements_.find(value) != elements_.end(); }
  void Clear() { elements_.clear(); }

  static bool IsEqual(const CScriptSet& a, const CScriptSet& b);
  static bool Less(const CScriptSet& a, const CScriptSet& b);
  static bool LessOrEqual(const CScriptSet& a, const CScriptSet& b);

  std::string ToDebugString() const;

  // The element count (int32), then each element as a whole value, in order. Reading replaces the elements (an element
  // equivalent to one already read is dropped).
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);

 private:
  CScriptType elementType_;
  Elements elements_;
};

#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "base/serial/CSerializable.h"
#include "script/runtime/CScriptType.h"
#include "script/runtime/CScriptValue.h"
#include "script/runtime/IScriptMethodTarget.h"

// The payload of a vector value: an element type (kind 0 when not fixed) and the elements in insertion order.
// Elements keep their address while others are appended, so a reference to one stays valid.
class CScriptVector final : public CSerializable, public IScriptMethodTarget {
 public:
  explicit CScriptVector(CScriptType elementType = CScriptType()) : elementType_(std::move(elementType)) {}
  CScriptVector(const CScriptVector& other) = default;
  CScriptVector& operator=(const CScriptVector&) = delete;
  ~CScriptVector() override = default;

  // Replaces the elements by copies of the source's; the element type stays.
  void Assign(const CScriptVector& source);

  const CScriptType& GetDeclaredElementType() const { return elementType_; }
  // The declared element type, or the one type all elements share, else variant.
  CScriptType GetElementType() const;

  int Size() const { return static_cast<int>(elements_.size()); }
  // The element at the index, or null outside 0..size-1.
  CScriptValue* At(int index);
  const CScriptValue* At(int index) const;
  const std::deque<CScriptValue>& Elements() const { return elements_; }

  void PushBack(const CScriptValue& value) { elements_.push_back(value); }
  // Shortens to n, or appends default values of the element type up to n; n below 0 acts as 0.
  void Resize(int n);
  void Clear() { elements_.clear(); }

  static bool IsEqual(const CScriptVector& a, const CScriptVector& b);
  static bool Less(const CScriptVector& a, const CScriptVector& b);
  static bool LessOrEqual(const CScriptVector& a, const CScriptVector& b);

  std::string ToDebugString() const;

  // The element count (int32), then each element as a whole value, in order. Reading replaces the elements.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);

 private:
  CScriptType elementType_;
  std::deque<CScriptValue> elements_;
};

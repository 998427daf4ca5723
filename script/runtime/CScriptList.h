#pragma once

#include <list>
#include <span>
#include <string>
#include <string_view>

#include "base/serial/CSerializable.h"
#include "script/runtime/CScriptType.h"
#include "script/runtime/CScriptValue.h"
#include "script/runtime/IScriptMethodTarget.h"

// The payload of a list value: an element type (kind 0 when not fixed) and a linked sequence of elements.
class CScriptList final : public CSerializable, public IScriptMethodTarget {
 public:
  explicit CScriptList(CScriptType elementType = CScriptType()) : elementType_(std::move(elementType)) {}
  CScriptList(const CScriptList& other) = default;
  CScriptList& operator=(const CScriptList&) = delete;
  ~CScriptList() override = default;

  // Replaces the elements by copies of the source's; the element type stays.
  void Assign(const CScriptList& source);

  const CScriptType& GetDeclaredElementType() const { return elementType_; }
  CScriptType GetElementType() const;

  int Size() const { return static_cast<int>(elements_.size()); }
  const std::list<CScriptValue>& Elements() const { return elements_; }
  void PushFront(const CScriptValue& value) { elements_.push_front(value); }
  void PushBack(const CScriptValue& value) { elements_.push_back(value); }
  // Removing from an empty list, or at an index outside 0..size-1, does nothing.
  void PopFront();
  void PopBack();
  void Erase(int index);
  void Clear() { elements_.clear(); }

  static bool IsEqual(const CScriptList& a, const CScriptList& b);
  static bool Less(const CScriptList& a, const CScriptList& b);
  static bool LessOrEqual(const CScriptList& a, const CScriptList& b);

  std::string ToDebugString() const;

  // The element count (int32), then each element as a whole value, in order. Reading replaces the elements.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) override;
  static CScriptType GetMethodType(std::string_view name, std::span<const CScriptType> argTypes,
                                   const CScriptType& containerType);

 private:
  CScriptType elementType_;
  std::list<CScriptValue> elements_;
};

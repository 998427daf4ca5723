#pragma once

#include <utility>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// A declared type with its current value: every variable, struct member, block-scope local and module variable.
// The value's own type may differ from the declared one (a variant variable holds values of any kind).
class CScriptTypedValue : public CSerializable {
 public:
  CScriptTypedValue() = default;
  // The default value of the type; int 0 for variant, the empty value for void.
  explicit CScriptTypedValue(const CScriptType& type);
  // The initial value is taken as it is: no conversion, no check.
  CScriptTypedValue(const CScriptType& type, const CScriptValue& value) : type_(type), value_(value) {}
  CScriptTypedValue(const CScriptType& type, CScriptValue&& value) : type_(type), value_(std::move(value)) {}
  CScriptTypedValue(CScriptType&& type, CScriptValue&& value) : type_(std::move(type)), value_(std::move(value)) {}
  CScriptTypedValue(const CScriptTypedValue&) = default;
  CScriptTypedValue(CScriptTypedValue&&) noexcept = default;
  CScriptTypedValue& operator=(const CScriptTypedValue&) = default;
  CScriptTypedValue& operator=(CScriptTypedValue&&) noexcept = default;
  ~CScriptTypedValue() override = default;

  void CopyFrom(const CScriptTypedValue& other);

  // Stores the value when the declared type is variant or the same as the value's; tells whether it did.
  bool TrySet(const CScriptValue& value);

  // The declared type, then the value.
  void Serialize(CBinaryStream& stream) override;
  void Write(CBinaryStream& stream) const;

  const CScriptType& GetType() const { return type_; }
  const CScriptValue& GetValue() const { return value_; }
  CScriptValue& GetValue() { return value_; }

 private:
  CScriptType type_;
  CScriptValue value_;
};

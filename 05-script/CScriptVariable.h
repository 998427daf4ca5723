#pragma once

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

// The result of evaluating an expression: its static type and either a reference to the stored value it names
// (a variable, member or element; not owned) or a value of its own.
class CScriptVariable {
 public:
  CScriptVariable() = default;
  CScriptVariable(CScriptType type, CScriptValue* reference) : type_(std::move(type)), reference_(reference) {}
  CScriptVariable(CScriptType type, CScriptValue value) : type_(std::move(type)), value_(std::move(value)) {}
  // A temporary: the value's own type, no storage place.
  explicit CScriptVariable(CScriptValue&& value) : type_(value.GetType()), value_(std::move(value)) {}

  const CScriptType& GetType() const { return type_; }
  CScriptValue* GetReference() const { return reference_; }
  void SetReference(CScriptValue* reference) { reference_ = reference; }
  const CScriptValue& GetOwnValue() const { return value_; }
  CScriptValue& GetOwnValue() { return value_; }

  // The value the variable stands for: the referenced one when set, else its own.
  const CScriptValue& Value() const { return reference_ != nullptr ? *reference_ : value_; }
  // A copy of Value().
  CScriptValue GetValue() const { return Value(); }

 private:
  CScriptType type_;
  CScriptValue* reference_ = nullptr;
  CScriptValue value_;
};

/*
 * Pairs a declared type with a value and checks later stores through TrySet against that type; on
 * the stream the declared type precedes the value, which brings its own type.
 */
#include "05-script/CScriptTypedValue.h"

#include "02-base/serial/CBinaryStream.h"

CScriptTypedValue::CScriptTypedValue(const CScriptType& type) : type_(type) {
  // Write refuses values of kind variant or void; with int 0 and the empty value, both declared
  // types start with something that can be stored.
  if (type.GetKind() == kKindVariant) {
    value_.SetInt(0);
  } else if (type.GetKind() != kKindVoid) {
    value_ = CScriptValue(type);
  }
}

void CScriptTypedValue::CopyFrom(const CScriptTypedValue& other) {
  if (this != &other) {
    type_ = other.type_;
    value_.Assign(other.value_);
  }
}

bool CScriptTypedValue::TrySet(const CScriptValue& value) {
  // An exact match, not Accepts: a declared vector<variant> refuses a vector<int>.
  if (type_.GetKind() != kKindVariant && !CScriptType::IsSame(type_, value.GetType())) {
    return false;
  }
  value_.Assign(value);
  return true;
}

void CScriptTypedValue::Serialize(CBinaryStream& stream) {
  if (stream.IsWriting()) {
    Write(stream);
    return;
  }
  type_.Serialize(stream);
  value_.Serialize(stream);
}

void CScriptTypedValue::Write(CBinaryStream& stream) const {
  type_.Write(stream);
  value_.Write(stream);
}

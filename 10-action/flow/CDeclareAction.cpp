/*
 * Turns a declaration into a variable of the context. The value comes from the initial expression,
 * else from a new struct instance, else from the type's default, and whichever was taken is
 * checked against the array dimensions before it is declared. Conversion to the declared type
 * reports failure as false, which Execute turns into an internal error.
 */
#include "10-action/flow/CDeclareAction.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CVariableScope.h"
#include "05-script/IScriptClass.h"
#include "05-script/ScriptConversions.h"

namespace {
constexpr int kDeclareFileId = 20333;

// The value as the declared type stores it (a kind without a conversion is an internal error).
CScriptValue ConvertForDeclaration(const CScriptType& type, const CScriptValue& value) {
  CScriptValue converted;
  if (!TryConvertForDeclaration(type, value, converted)) {
    RaiseInternalError(kDeclareFileId, 77);
  }
  return converted;
}
}  // namespace

bool TryConvertForDeclaration(const CScriptType& type, const CScriptValue& value, CScriptValue& out) {
  // Kinds missing from the switch below can pass only here, when the type accepts the value
  // unchanged.
  if (CScriptType::Accepts(type, value.GetType())) {
    out = value;
    return true;
  }
  try {
    switch (type.GetKind()) {
      case kKindBool:
        out = ToBool(value);
        return true;
      case kKindInt:
        out = ToInt(value);
        return true;
      case kKindFloat:
        out = ToFloat(value);
        return true;
      case kKindPercent:
        out = ToPercent(value);
        return true;
      case kKindColor:
        out = ToColor(value);
        return true;
      case kKindString:
        out = ToText(value);
        return true;
      case kKindCommand:
        out = ToCommand(value);
        return true;
      default:
        break;
    }
  } catch (const CException_Variant&) {
  }
  // Reached by a kind without a conversion and by a conversion that threw CException_Variant;
  // other exceptions go on to the caller.
  return false;
}

void CDeclareAction::Execute(CScriptContext& context) const {
  if (type_.IsReference()) {
    RaiseInternalError(kDeclareFileId, 52);
  }
  CScriptValue value;
  if (!initial_.IsEmpty()) {
    const CScriptVariable result = context.Evaluate(initial_);
    if (result.Value().IsEmpty()) {
      RaiseInternalError(kDeclareFileId, 62);
    }
    value = ConvertForDeclaration(type_, result.Value());
  } else if (type_.GetKind() == kKindStruct) {
    // Struct definitions are found through the CVariableScope side of the context, so a context
    // that is not one cannot declare a struct.
    auto* scope = dynamic_cast<CVariableScope*>(&context);
    const IScriptClass* definition = scope != nullptr ? scope->FindClass(type_.GetStructName()) : nullptr;
    if (definition == nullptr) {
      RaiseInternalError(kDeclareFileId, 70);
    }
    value.SetStruct(type_.GetStructName(), definition->MakeInstance());
  } else {
    value = CScriptValue(type_);
    AllocateArrayDims(dims_, value);
  }
  // An initial value has to fit the dimensions too, not just the array allocated above.
  if (!CheckArrayDims(dims_, value)) {
    RaiseSintaxError(kDeclareFileId, 88);
  }
  context.GetVariableTable().Declare(name_, CScriptTypedValue(type_, value));
}

std::string CDeclareAction::DescribeFields() const {
  std::string text = type_.ToString() + " $" + name_;
  for (std::int32_t size : dims_) {
    // A negative size stands for an open dimension: sizes 3 and -1 are written as "[3][]".
    text += size >= 0 ? "[" + std::to_string(size) + "]" : "[]";
  }
  if (!initial_.IsEmpty()) {
    text += " = " + initial_.ToString();
  }
  return text;
}

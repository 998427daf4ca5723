/*
 * Declares a script variable in the context's table. The starting value comes from the initial
 * expression, a fresh struct instance or the type's default; it must then fit the declared
 * dimensions before the name is entered.
 */
#include "action/flow/CDeclareAction.h"

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "script/runtime/CScriptContext.h"
#include "script/runtime/CScriptStruct.h"
#include "script/runtime/CScriptTypedValue.h"
#include "script/runtime/CScriptVariableTable.h"
#include "script/runtime/CVariableScope.h"
#include "script/runtime/IScriptClass.h"
#include "script/runtime/ScriptConversions.h"

namespace {
constexpr int kDeclareFileId = 20333;

// The value as the declared type stores it: as it is when the type accepts it, else through the conversion of the
// type's kind (a kind without one is an internal error).
CScriptValue ConvertForDeclaration(const CScriptType& type, const CScriptValue& value) {
  // An accepted value keeps its own type; only a mismatch goes through a conversion.
  if (CScriptType::Accepts(type, value.GetType())) {
    return value;
  }
  try {
    switch (type.GetKind()) {
      case kKindBool:
        return ToBool(value);
      case kKindInt:
        return ToInt(value);
      case kKindFloat:
        return ToFloat(value);
      case kKindPercent:
        return ToPercent(value);
      case kKindColor:
        return ToColor(value);
      case kKindString:
        return ToText(value);
      case kKindCommand:
        return ToCommand(value);
      default:
        break;
    }
  } catch (const CException_Variant&) {
  }
  // Reached by a kind without a conversion and by a conversion that threw CException_Variant, so
  // both end in the same error.
  RaiseInternalError(kDeclareFileId, 77);
}
}  // namespace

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
    // Struct definitions are looked up through the variable scope, so a context that is not a
    // CVariableScope fails just like an unknown struct name.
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
  // Checked on all three paths, so an initial value of the wrong array shape is refused too,
  // before anything is declared.
  if (!CheckArrayDims(dims_, value)) {
    RaiseSintaxError(kDeclareFileId, 88);
  }
  context.GetVariableTable().Declare(name_, CScriptTypedValue(type_, value));
}

std::string CDeclareAction::DescribeFields() const {
  std::string text = type_.ToString() + " $" + name_;
  for (std::int32_t size : dims_) {
    // A negative size stands for an open dimension: sizes 3 and -1 print as "[3][]".
    text += size >= 0 ? "[" + std::to_string(size) + "]" : "[]";
  }
  if (!initial_.IsEmpty()) {
    text += " = " + initial_.ToString();
  }
  return text;
}

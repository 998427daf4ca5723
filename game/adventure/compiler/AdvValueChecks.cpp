#include "game/adventure/compiler/AdvValueChecks.h"

#include "action/OriginAlign.h"
#include "action/decor/CMoveAction.h"
#include "base/errors/ErrorReport.h"
#include "game/adventure/compiler/AdvErrors.h"
#include "script/runtime/CScriptValue.h"

namespace {

bool IsString(const CScriptValue& value, const char* text) {
  return value.GetKind() == kKindString && value.GetString() == text;
}

}  // namespace

void CheckPositionX(const CScriptValue& value) {
  if (IsString(value, "L") || IsString(value, "C") || IsString(value, "R")) {
    return;
  }
  ParseHorizontalPosition(value);
}

void CheckIntactOrInteger(const CScriptValue& value) {
  if (IsString(value, "Intact") || value.GetKind() == kKindInt) {
    return;
  }
  RaiseSintaxError(kAdvDirectiveFileId, 1560);
}

void CheckOriginValues(const CScriptValue& ox, const CScriptValue& oy) {
  if (!IsString(ox, "Default")) {
    ParseHorizontalAlign(ox);
  }
  if (!IsString(oy, "Default")) {
    ParseVerticalAlign(oy);
  }
}

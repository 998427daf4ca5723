/*
 * Lets the accepted words and kinds through and leaves the rest to a parser or a raised error, so
 * a normal return means the value passed.
 */
#include "15-game/adventure/compiler/AdvValueChecks.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptValue.h"
#include "10-action/OriginAlign.h"
#include "10-action/decor/CMoveAction.h"
#include "15-game/adventure/compiler/AdvErrors.h"

void CheckPositionX(const CScriptValue& value) {
  if (IsWord(value, "L") || IsWord(value, "C") || IsWord(value, "R")) {
    return;
  }
  // The parsed result is dropped; only the refusal of a bad value matters.
  ParseHorizontalPosition(value);
}

void CheckIntactOrInteger(const CScriptValue& value) {
  if (IsWord(value, "Intact") || value.GetKind() == kKindInt) {
    return;
  }
  RaiseSintaxError(kAdvDirectiveFileId, 1560);
}

void CheckOriginValues(const CScriptValue& ox, const CScriptValue& oy) {
  if (!IsWord(ox, "Default")) {
    ParseHorizontalAlign(ox);
  }
  if (!IsWord(oy, "Default")) {
    ParseVerticalAlign(oy);
  }
}

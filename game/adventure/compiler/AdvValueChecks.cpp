/*
 * Checks argument values while a page is compiled. Accepted words are let through first, and what
 * is left goes to the engine's own parsers or raises a syntax error. Parsed results are dropped,
 * because only the check matters here.
 */
#include "game/adventure/compiler/AdvValueChecks.h"

#include "action/OriginAlign.h"
#include "action/decor/CMoveAction.h"
#include "base/errors/ErrorReport.h"
#include "game/adventure/compiler/AdvErrors.h"
#include "script/runtime/CScriptValue.h"

void CheckPositionX(const CScriptValue& value) {
  if (IsWord(value, "L") || IsWord(value, "C") || IsWord(value, "R")) {
    return;
  }
  ParseHorizontalPosition(value);
}

void CheckIntactOrInteger(const CScriptValue& value) {
  if (IsWord(value, "Intact") || value.GetKind() == kKindInt) {
    return;
  }
  RaiseSintaxError(kAdvDirectiveFileId, 1560);
}

// The two axes are checked apart, so one may be Default while the other names an alignment.
void CheckOriginValues(const CScriptValue& ox, const CScriptValue& oy) {
  if (!IsWord(ox, "Default")) {
    ParseHorizontalAlign(ox);
  }
  if (!IsWord(oy, "Default")) {
    ParseVerticalAlign(oy);
  }
}

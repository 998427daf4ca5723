/*
 * Checks origin values for both axes through one shared routine, which is given the axis's names
 * and the lines to report. The value is only tested; nothing is converted or handed back.
 */
#include "10-action/OriginAlign.h"

#include <array>
#include <string_view>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptValue.h"

namespace {

constexpr int kAlignFileId = 20214;

bool IsNumberKind(std::int32_t kind) { return kind == kKindInt || kind == kKindFloat || kind == kKindPercent; }

void CheckAlign(const CScriptValue& value, const std::array<std::string_view, 5>& names, int stringLine, int kindLine) {
  if (IsNumberKind(value.GetKind())) {
    return;
  }
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kAlignFileId, kindLine);
  }
  // The comparison is exact, so "left" fails. An unknown name is reported with stringLine, a value
  // of the wrong kind with kindLine.
  for (const std::string_view name : names) {
    if (value.GetString() == name) {
      return;
    }
  }
  RaiseSintaxError(kAlignFileId, stringLine);
}

}  // namespace

void ParseHorizontalAlign(const CScriptValue& value) {
  CheckAlign(value, {"Center", "Left", "Right", "Intact", "EvenCenter"}, 264, 268);
}

void ParseVerticalAlign(const CScriptValue& value) {
  CheckAlign(value, {"Middle", "Top", "Bottom", "Intact", "EvenMiddle"}, 291, 295);
}

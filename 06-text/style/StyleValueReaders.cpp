/*
 * Turns parsed script literals into plain values for style attributes. Each reader checks the kind
 * before it calls the matching getter and converts nothing, so a number written as a string is
 * refused.
 */
#include "06-text/style/StyleValueReaders.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "05-script/CScriptValue.h"

namespace {

constexpr int kStyleValueReadersFileId = 40109;

// The caller passes its own line, so the error report names the reader that refused the value and
// not this shared check.
void RequireKind(const CScriptValue& value, std::int32_t kind, int line) {
  if (value.GetKind() != kind) {
    RaiseSintaxError(kStyleValueReadersFileId, line);
  }
}

}  // namespace

std::string ReadStyleString(const CScriptValue& value) {
  RequireKind(value, kKindString, __LINE__);
  return value.GetString();
}

CPath ReadStylePath(const CScriptValue& value, const std::string& baseFolder) {
  RequireKind(value, kKindString, __LINE__);
  return CPath(CombinePath(baseFolder, value.GetString()));
}

std::uint32_t ReadStyleColor(const CScriptValue& value) {
  RequireKind(value, kKindColor, __LINE__);
  return value.GetColor();
}

std::int32_t ReadStyleInt(const CScriptValue& value) {
  RequireKind(value, kKindInt, __LINE__);
  return value.GetInt();
}

bool ReadStyleBool(const CScriptValue& value) {
  RequireKind(value, kKindBool, __LINE__);
  return value.GetBool();
}

/*
 * Converts a script value by switching on its present kind and building a new value from the
 * matching getter. A percent stores its number times 100, so conversions between it and the other
 * numeric kinds scale by 100 or 0.01. Colours and commands convert only from their own kind.
 */
#include "05-script/ScriptConversions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "02-base/errors/CException.h"
#include "05-script/CScriptCommand.h"

namespace {

// Truncation toward zero into the int range: saturating at the bounds, NaN as 0.
std::int32_t TruncateToInt(double x) {
  // NaN would fail both comparisons below and reach the cast, whose result is undefined for it.
  if (std::isnan(x)) {
    return 0;
  }
  // Casting a double outside the int range is undefined in C++, so the bounds are handled first:
  // 3e9 gives 2147483647, while -3.7 reaches the cast and gives -3.
  if (x >= 2147483647.0) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (x <= -2147483648.0) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(x);
}

}  // namespace

CScriptValue ToBool(const CScriptValue& value) {
  switch (value.GetKind()) {
    case kKindBool:
      return MakeBoolValue(value.GetBool());
    case kKindInt:
      return MakeBoolValue(value.GetInt() != 0);
    case kKindFloat:
    case kKindPercent:
      // A percent needs no scaling here, since zero is zero in both scales. A float of 0.4 is
      // true, although ToInt makes it 0.
      return MakeBoolValue(value.GetFloat() != 0.0);
    default:
      throw CException_Variant();
  }
}

CScriptValue ToInt(const CScriptValue& value) {
  switch (value.GetKind()) {
    case kKindBool:
      return MakeIntValue(value.GetBool() ? 1 : 0);
    case kKindInt:
      return MakeIntValue(value.GetInt());
    case kKindFloat:
      return MakeIntValue(TruncateToInt(value.GetFloat()));
    case kKindPercent:
      // Scaled before truncating: 150 percent becomes 1.5 and then 1.
      return MakeIntValue(TruncateToInt(value.GetFloat() * 0.01));
    default:
      throw CException_Variant();
  }
}

CScriptValue ToFloat(const CScriptValue& value) {
  switch (value.GetKind()) {
    case kKindBool:
      return MakeFloatValue(value.GetBool() ? 1.0 : 0.0);
    case kKindInt:
      return MakeFloatValue(value.GetInt());
    case kKindFloat:
      return MakeFloatValue(value.GetFloat());
    case kKindPercent:
      return MakeFloatValue(value.GetFloat() * 0.01);
    default:
      throw CException_Variant();
  }
}

CScriptValue ToPercent(const CScriptValue& value) {
  switch (value.GetKind()) {
    case kKindBool:
      return MakePercentValue(value.GetBool() ? 100.0 : 0.0);
    case kKindInt:
      // The double factor makes this a floating-point product, so a large int cannot overflow.
      return MakePercentValue(value.GetInt() * 100.0);
    case kKindFloat:
      return MakePercentValue(value.GetFloat() * 100.0);
    case kKindPercent:
      return MakePercentValue(value.GetFloat());
    default:
      throw CException_Variant();
  }
}

CScriptValue ToColor(const CScriptValue& value) {
  if (value.GetKind() != kKindColor) {
    throw CException_Variant();
  }
  return MakeColorValue(value.GetColor());
}

CScriptValue ToText(const CScriptValue& value) {
  if (value.GetKind() == kKindString) {
    return MakeStringValue(value.GetString());
  }
  // Strings have returned above, so they never pass through their debug text.
  if (!IsValueKind(value.GetKind())) {
    throw CException_Variant();
  }
  return MakeStringValue(value.ToDebugString());
}

CScriptValue ToCommand(const CScriptValue& value) {
  if (value.GetKind() != kKindCommand) {
    throw CException_Variant();
  }
  return MakeCommandValue(*value.GetCommand());
}

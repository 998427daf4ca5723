/*
 * Goes through a shape's named arguments and stops at the first one with an unusable value;
 * arguments with other names, and absent ones, do not count against the shape.
 */
#include "06-text/balloon/shape/BalloonShapeParameters.h"

#include "05-script/CScriptCommand.h"

bool AreBalloonShapeParametersUsable(const CScriptCommand& shape) {
  for (int i = 0; i < shape.GetArgCount(); ++i) {
    const CScriptArg* arg = shape.GetArgAt(i);
    const CScriptValue& value = arg->GetValue();
    if (arg->GetName() == "vertex" || arg->GetName() == "slip") {
      if (value.GetKind() != kKindInt || value.GetInt() < 1) {
        return false;
      }
    } else if (arg->GetName() == "rate") {
      // Written as a negated test so that NaN is refused along with 0 and negative values.
      if (value.GetKind() != kKindPercent || !(value.GetFloat() > 0.0)) {
        return false;
      }
    }
  }
  return true;
}

#pragma once

#include "05-script/CScriptValue.h"

// The conversions behind the built-in functions Bool, Int, Float, Percent, Color, String / Text and Command. Each
// returns a new value; a kind that cannot be converted throws CException_Variant with an empty message.
CScriptValue ToBool(const CScriptValue& value);
// Floats and percents truncate toward zero; results beyond the int range saturate, NaN gives 0.
CScriptValue ToInt(const CScriptValue& value);
CScriptValue ToFloat(const CScriptValue& value);
CScriptValue ToPercent(const CScriptValue& value);
CScriptValue ToColor(const CScriptValue& value);
// A string as it is; any other value (but empty, void and variant) as its ToDebugString.
CScriptValue ToText(const CScriptValue& value);
CScriptValue ToCommand(const CScriptValue& value);

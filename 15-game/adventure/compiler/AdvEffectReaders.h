#pragma once

class CAdvCompiler;
class CScriptCommand;
class CScriptValue;

// The `effect` argument of a command as the transition command its action carries to run time: a command named
// after the transition, with its parameters as arguments.

// For changes of the whole screen: an effect defined in the flip form, "Fade", a built-in transition, a mask image
// (a name with "." or a "Universal" command value; the transition "Universal" with "mask" and "fade").
void ReadFlipEffect(const CAdvCompiler& compiler, const CScriptValue& effect, CScriptCommand& transition);
// For one object inside an action block: an effect defined in the action form, or "Fade".
void ReadActionEffect(const CAdvCompiler& compiler, const CScriptValue& effect, CScriptCommand& transition);

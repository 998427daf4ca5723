#pragma once

class CScriptValue;

// Compile-time checks of an origin value of the node-creating commands and class definitions: an int, float or
// percent passes, and so does a string naming an alignment of its axis (horizontal "Center", "Left", "Right",
// "Intact", "EvenCenter"; vertical "Middle", "Top", "Bottom", "Intact", "EvenMiddle"). Anything else is a fatal
// "Sintax Error".
void ParseHorizontalAlign(const CScriptValue& value);
void ParseVerticalAlign(const CScriptValue& value);

#pragma once

class CScriptValue;

// Compile-time checks of the placement values the scene commands and the adventure statements of the engine
// script give the field's pictures.

// A horizontal position: "L", "C" or "R" (the three character places), else what ParseHorizontalPosition accepts.
void CheckPositionX(const CScriptValue& value);
// An int or the string "Intact"; anything else is a "Sintax Error".
void CheckIntactOrInteger(const CScriptValue& value);
// Each origin "Default" or an alignment of its axis.
void CheckOriginValues(const CScriptValue& ox, const CScriptValue& oy);

#pragma once

#include <memory>

class CAction;
class CScriptValue;

// What the Create commands take from the motion actions: the checks of the placement values they accept and the
// zero-time statements that place a freshly created node (an immediate Move, Zoom, Rotate, Opaque and Tempo).
// The motion actions fill these in; until then a placement that would need a statement is an internal error.

// x (horizontal position), y (vertical position), sx and sy (zoom), angle (rotation), alpha (opacity), in that
// order; a kind or keyword a value does not accept is a fatal "Sintax Error".
void CheckCreatePlacement(const CScriptValue& x, const CScriptValue& y, const CScriptValue& sx,
                          const CScriptValue& sy, const CScriptValue& angle, const CScriptValue& alpha);
std::unique_ptr<CAction> MakeCreateMove(const CScriptValue& x, const CScriptValue& y);
std::unique_ptr<CAction> MakeCreateZoom(const CScriptValue& sx, const CScriptValue& sy);
std::unique_ptr<CAction> MakeCreateRotate(const CScriptValue& angle);
std::unique_ptr<CAction> MakeCreateOpaque(const CScriptValue& alpha);
// tempo as a factor (1.0 normal).
std::unique_ptr<CAction> MakeCreateTempo(double tempo);

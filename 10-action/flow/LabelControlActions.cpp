/*
 * Forwards label returns, frame breaks, script resets and quit requests to whoever carries them
 * out; no state is kept here.
 */
#include "10-action/flow/LabelControlActions.h"

#include "05-script/CScriptContext.h"
#include "05-script/ScriptEngineServices.h"
#include "09-scene/threads/CHandlerRef.h"

void CReturnAction::Execute(CScriptContext& context) const { context.ReturnFromLabel(); }

// Acts on the position directly, while CReturnAction goes through the context.
void CReturnFromLabelAction::Execute(CHandlerRef& position) const { position.Return(); }

void CYieldAction::Execute(CScriptContext& context) const { context.BreakFrame(); }

void CFinishAction::Execute(CScriptContext& context) const {
  context.BreakFrame();
  context.ResetScript();
}

void CQuitAction::Execute(CScriptContext& context) const {
  context.BreakFrame();
  GetScriptEngineServices().RequestQuit();
}

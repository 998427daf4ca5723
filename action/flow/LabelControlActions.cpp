/*
 * Script flow commands that act on the context or on its handler position.
 */
#include "action/flow/LabelControlActions.h"

#include "scene/script/CHandlerRef.h"
#include "script/runtime/CScriptContext.h"
#include "script/runtime/ScriptEngineServices.h"

void CReturnAction::Execute(CScriptContext& context) const { context.ReturnFromLabel(); }

// Returns on the handler position itself, without going through the context.
void CReturnFromLabelAction::Execute(CHandlerRef& position) const { position.Return(); }

void CYieldAction::Execute(CScriptContext& context) const { context.BreakFrame(); }

void CFinishAction::Execute(CScriptContext& context) const {
  // The frame is broken first, then the script is reset.
  context.BreakFrame();
  context.ResetScript();
}

void CQuitAction::Execute(CScriptContext& context) const {
  context.BreakFrame();
  GetScriptEngineServices().RequestQuit();
}

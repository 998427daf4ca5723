#include "15-game/adventure/actions/StepMarkerActions.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/screens/CGameScreen.h"

// The screen decides from the read data whether the step may be skipped, then the play position follows.
void CStepBeginAction::Execute(CAdventureView& view) {
  AdventureTrace().OnStepBegin(GetScriptPath(), GetStepIndex());
  if (CGameScreen* screen = view.GetScreen()) {
    NotifyPageBegin(GetScriptPath(), *screen, GetVersion(), GetStepIndex());
  }
  view.SetStepPosition(GetStepIndex());
}

// Only a step that reaches its end counts as read.
void CStepEndAction::Execute(CAdventureView& view) {
  AdventureTrace().OnStepEnd(GetScriptPath(), GetStepIndex());
  if (CGameScreen* screen = view.GetScreen()) {
    NotifyPageEnd(GetScriptPath(), *screen, GetVersion(), GetStepIndex());
  }
}

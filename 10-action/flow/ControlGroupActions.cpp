#include "10-action/flow/ControlGroupActions.h"

#include "05-script/CScriptContext.h"
#include "09-scene/control/CControlGroupStack.h"
#include "09-scene/control/CFocusManager.h"

void CSetControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    groups->SetControlGroup(names_);
  }
}

void CPushControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    groups->PushControlGroup(names_);
    // A question or menu over the controls: opened by a key, it lights its first control unless its script does.
    if (CFocusManager* focus = context.GetFocusNavigator()) {
      focus->OpenLevel();
    }
  }
}

void CPopControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    // A pop with nothing pushed closes nothing.
    const bool pushed = groups->GetSavedCount() > 0;
    groups->PopControlGroup();
    CFocusManager* focus = context.GetFocusNavigator();
    if (pushed && focus != nullptr) {
      focus->CloseLevel();
    }
  }
}

#include "10-action/flow/ControlGroupActions.h"

#include "05-script/CScriptContext.h"
#include "09-scene/control/CControlGroupStack.h"

void CSetControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    groups->SetControlGroup(names_);
  }
}

void CPushControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    groups->PushControlGroup(names_);
  }
}

void CPopControlGroupAction::Execute(CScriptContext& context) const {
  if (CControlGroupStack* groups = context.GetControlGroupStack()) {
    groups->PopControlGroup();
  }
}

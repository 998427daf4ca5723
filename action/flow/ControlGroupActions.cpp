/*
 * Set, push and pop for the context's control group stack; set and push pass the stored names.
 */
#include "action/flow/ControlGroupActions.h"

#include "scene/control/CControlGroupStack.h"
#include "script/runtime/CScriptContext.h"

void CSetControlGroupAction::Execute(CScriptContext& context) const {
  // A context may have no stack; the command then does nothing. The same holds for push and pop.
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

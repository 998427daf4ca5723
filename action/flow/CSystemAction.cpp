/*
 * Hands the stored order unchanged to the running context's SystemCommand.
 */
#include "action/flow/CSystemAction.h"

#include "script/runtime/CScriptContext.h"

void CSystemAction::Execute(CScriptContext& context) const { context.SystemCommand(order_); }

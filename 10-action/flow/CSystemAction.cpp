/*
 * Passes the stored order unchanged to the context running the statement.
 */
#include "10-action/flow/CSystemAction.h"

#include "05-script/CScriptContext.h"

void CSystemAction::Execute(CScriptContext& context) const { context.SystemCommand(order_); }

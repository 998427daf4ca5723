/*
 * Maps the stored operation to one push or pop on the context's variable table. The level matters
 * only to the two block operations, and an unknown operation changes nothing.
 */
#include "10-action/flow/CScopeAction.h"

#include "05-script/CScriptContext.h"
#include "05-script/CScriptVariableTable.h"

void CScopeAction::Execute(CScriptContext& context) const {
  CScriptVariableTable& variables = context.GetVariableTable();
  switch (operation_) {
    case kOpenCall:
      variables.PushLevel();
      break;
    case kCloseCall:
      variables.PopLevel();
      break;
    case kOpenBlock:
      variables.PushBlock(level_);
      break;
    case kCloseBlocks:
      variables.PopBlocks(level_);
      break;
    default:
      break;
  }
}

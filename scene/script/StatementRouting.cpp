/*
 * Decides where a statement's action goes: to a node path, to referenced handlers, or straight
 * into execution by category. True means the statement was dealt with here, false leaves it to the
 * caller.
 */
#include "scene/script/StatementRouting.h"

#include "scene/action/CFlowAction.h"
#include "scene/action/CScriptStatementAction.h"
#include "scene/action/CWaitingAction.h"
#include "scene/node/CNodeBase.h"
#include "scene/node/HandlerReference.h"
#include "scene/node/NodeVisitors.h"
#include "script/runtime/CScriptContext.h"
#include "script/runtime/CScriptValue.h"
#include "scene/script/CWaiterSlot.h"

bool RouteStatement(CScriptContext& context, CWaiterSlot& waiter, const CScriptValue& target, CAction& action) {
  if (target.GetKind() == kKindString && !target.GetString().empty()) {
    // Without a root node nothing is added, yet the statement still counts as routed.
    if (CNodeBase* root = context.GetRootNode()) {
      root->AddActionByPath(target.GetString(), &action);
    }
    return true;
  }
  if (IsHandlerReference(target.GetType())) {
    AddActionContext visit{&action};
    ForEachHandlerReference(VisitAddAction, target, &visit);
    return true;
  }
  // Reached with an empty string target too. The category picks the case and the cast confirms the
  // type; a mismatch ends in false.
  switch (action.GetCategory()) {
    case kActionCategoryWait:
      if (const auto* wait = dynamic_cast<const CWaitingAction*>(&action)) {
        waiter.Install(*wait, context);
        return true;
      }
      break;
    case kActionCategoryScript:
      if (const auto* statement = dynamic_cast<const CScriptStatementAction*>(&action)) {
        statement->Execute(context);
        return true;
      }
      break;
    case kActionCategoryFlow:
      if (const auto* flow = dynamic_cast<const CFlowAction*>(&action)) {
        flow->Execute(context.GetHandlerRef());
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

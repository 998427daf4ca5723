/*
 * Decides where one statement goes, in a fixed order. A target, when there is one, wins over the
 * action's category; only an untargeted action is matched by category to the waiter, the script
 * context or the program counter. The result says whether the caller still has to deal with the
 * action, not whether a node took it.
 */
#include "09-scene/threads/StatementRouting.h"

#include "05-script/CScriptContext.h"
#include "05-script/CScriptValue.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/HandlerReference.h"
#include "09-scene/node/NodeVisitors.h"
#include "09-scene/tasks/CFlowAction.h"
#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "09-scene/threads/CWaiterSlot.h"

bool RouteStatement(CScriptContext& context, CWaiterSlot& waiter, const CScriptValue& target, CAction& action) {
  // An empty string does not count as a path and falls through to the later checks. With a path
  // but no root node, the statement has no effect and still counts as handled.
  if (target.GetKind() == kKindString && !target.GetString().empty()) {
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
  switch (action.GetCategory()) {
    case kActionCategoryWait:
      // The category alone is not trusted: if the cast fails, the action is left to the caller.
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

/*
 * Passes the stored command on by one of two routes: a string target is resolved as a path from
 * the root node, a handler reference is walked with a visitor that requests each node it is given.
 * A string target without a root node does nothing.
 */
#include "10-action/flow/CRequestAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/HandlerReference.h"

namespace {

constexpr int kRequestFileId = 20224;
constexpr int kRequestTargetLine = 71;

bool VisitRequest(CNodeBase* node, void* context) {
  node->Request(*static_cast<const CScriptCommand*>(context));
  return true;
}

}  // namespace

void CRequestAction::Execute(CScriptContext& context) const {
  if (target_.GetKind() == kKindString) {
    if (CNodeBase* root = context.GetRootNode()) {
      root->RequestByPath(target_.GetString(), request_);
    }
    return;
  }
  if (!IsHandlerReference(target_.GetType())) {
    RaiseInternalError(kRequestFileId, kRequestTargetLine);
  }
  // The visitor's context is a plain void pointer, so const is cast away here; VisitRequest puts
  // it back before use.
  ForEachHandlerReference(VisitRequest, target_, const_cast<CScriptCommand*>(&request_));
}

std::string CRequestAction::DescribeFields() const { return target_.ToDebugString() + " " + request_.GetName(); }

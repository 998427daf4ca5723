/*
 * Sends a request to nodes: a string target is resolved as a path from the root node, a handler
 * reference is visited node by node.
 */
#include "action/flow/CRequestAction.h"

#include "base/errors/ErrorReport.h"
#include "scene/node/CNodeBase.h"
#include "scene/node/HandlerReference.h"
#include "script/runtime/CScriptContext.h"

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
    // Without a root node the request is dropped silently.
    if (CNodeBase* root = context.GetRootNode()) {
      root->RequestByPath(target_.GetString(), request_);
    }
    return;
  }
  if (!IsHandlerReference(target_.GetType())) {
    RaiseInternalError(kRequestFileId, kRequestTargetLine);
  }
  // The visitor's context is a plain void pointer, hence the const_cast; VisitRequest casts it
  // back to const.
  ForEachHandlerReference(VisitRequest, target_, const_cast<CScriptCommand*>(&request_));
}

std::string CRequestAction::DescribeFields() const { return target_.ToDebugString() + " " + request_.GetName(); }

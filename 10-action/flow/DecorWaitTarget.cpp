/*
 * Answers how long a wait's target still needs and whether it is acting. A string is resolved as a
 * path from the context's root node, and without a root it counts as idle with no rest. Handler
 * references are visited one by one, with a query on the stack collecting the answer.
 */
#include "10-action/flow/DecorWaitTarget.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptValue.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/HandlerReference.h"

namespace {

constexpr int kWaitFileId = 20347;

struct CRestQuery {
  std::int32_t kind;
  std::uint32_t rest = 0;
  bool acting = false;
};

// Returns true for each node because the maximum needs them all: rests of 200, 900 and 400 give
// 900.
bool VisitRest(CNodeBase* node, void* context) {
  auto& query = *static_cast<CRestQuery*>(context);
  const std::uint32_t rest = node->GetRestActionTimeTree(query.kind);
  query.rest = rest > query.rest ? rest : query.rest;
  return true;
}

bool VisitActing(CNodeBase* node, void* context) {
  auto& query = *static_cast<CRestQuery*>(context);
  // Assigned, not combined with the earlier result, so the visit has to stop at the first acting
  // node; a later idle one would overwrite it.
  query.acting = node->IsActingTree(query.kind, false);
  return !query.acting;
}

}  // namespace

std::uint32_t GetDecorRestTime(CScriptContext& context, const CScriptValue& target, std::int32_t kind) {
  if (target.GetKind() == kKindString) {
    CNodeBase* root = context.GetRootNode();
    return root != nullptr ? root->GetRestActionTimeByPath(target.GetString(), kind) : 0;
  }
  if (!IsHandlerReference(target.GetType())) {
    RaiseInternalError(kWaitFileId, 120);
  }
  CRestQuery query{kind};
  ForEachHandlerReference(VisitRest, target, &query);
  return query.rest;
}

bool IsDecorActing(CScriptContext& context, const CScriptValue& target, std::int32_t kind) {
  if (target.GetKind() == kKindString) {
    CNodeBase* root = context.GetRootNode();
    return root != nullptr && root->IsActingByPath(target.GetString(), kind, false);
  }
  if (!IsHandlerReference(target.GetType())) {
    RaiseInternalError(kWaitFileId, 136);
  }
  CRestQuery query{kind};
  ForEachHandlerReference(VisitActing, target, &query);
  return query.acting;
}

/*
 * Each visitor casts the context to its own record type, so function and record must be paired
 * correctly by the caller. The return value steers the walk: true goes on, false ends it.
 */
#include "base/misc/NodeVisitors.h"

#include <algorithm>

#include "scene/node/CNodeBase.h"

bool VisitAddAction(CNodeBase* node, void* context) {
  node->AddAction(static_cast<AddActionContext*>(context)->action);
  return true;
}

bool VisitRequest(CNodeBase* node, void* context) {
  node->Request(static_cast<RequestContext*>(context)->message);
  return true;
}

bool VisitIsActing(CNodeBase* node, void* context) {
  auto* acting = static_cast<IsActingContext*>(context);
  if (node->IsActingTree(acting->kind, acting->honourSilent)) {
    acting->found = true;
    return false;
  }
  return true;
}

bool VisitRestActionTime(CNodeBase* node, void* context) {
  auto* rest = static_cast<RestActionTimeContext*>(context);
  const std::uint32_t answer = node->GetRestActionTimeTree(rest->kind);
  // The endless value is the largest 32-bit number, so no later node could raise the result.
  // Otherwise answers of 300 and 500 leave 500.
  if (answer == kEndlessActionTime) {
    rest->result = kEndlessActionTime;
    return false;
  }
  rest->result = std::max(rest->result, answer);
  return true;
}

bool VisitDelete(CNodeBase* node, void* /*context*/) {
  node->DeleteByPath(std::string());
  return true;
}

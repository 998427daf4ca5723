#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "05-script/CScriptCommand.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/HandlerReference.h"

class CAction;
class CScriptValue;

// Visitors that apply one node operation to every node a script value refers to (ForEachHandlerReference). Each
// takes its context record as the void pointer. Inline, so that the script run time uses them without linking the
// scene graph.

struct AddActionContext {
  CAction* action = nullptr;
};
struct RequestContext {
  CScriptCommand message;
};
struct IsActingContext {
  std::int32_t kind = 0;
  bool honourSilent = false;
  bool found = false;  // out
};
struct RestActionTimeContext {
  std::int32_t kind = 0;
  std::uint32_t result = 0;  // out: the largest answer; 0xFFFFFFFF when some node acts without end
};

inline constexpr std::uint32_t kEndlessActionTime = 0xFFFFFFFFu;

// Always go on.
inline bool VisitAddAction(CNodeBase* node, void* context) {
  node->AddAction(static_cast<AddActionContext*>(context)->action);
  return true;
}

inline bool VisitRequest(CNodeBase* node, void* context) {
  node->Request(static_cast<RequestContext*>(context)->message);
  return true;
}

// Stops at the first acting node, with found set.
inline bool VisitIsActing(CNodeBase* node, void* context) {
  auto* acting = static_cast<IsActingContext*>(context);
  if (node->IsActingTree(acting->kind, acting->honourSilent)) {
    acting->found = true;
    return false;
  }
  return true;
}

// Keeps the largest answer; stops at an action without end.
inline bool VisitRestActionTime(CNodeBase* node, void* context) {
  auto* rest = static_cast<RestActionTimeContext*>(context);
  const std::uint32_t answer = node->GetRestActionTimeTree(rest->kind);
  if (answer == kEndlessActionTime) {
    rest->result = kEndlessActionTime;
    return false;
  }
  rest->result = std::max(rest->result, answer);
  return true;
}

// Deletes the node itself; needs no context.
inline bool VisitDelete(CNodeBase* node, void* /*context*/) {
  node->DeleteByPath(std::string());
  return true;
}

// The remaining action time of the value's nodes: the largest, or kEndlessActionTime.
inline std::uint32_t GetRestActionTimeOf(const CScriptValue& value, std::int32_t kind) {
  RestActionTimeContext context{kind, 0};
  ForEachHandlerReference(VisitRestActionTime, value, &context);
  return context.result;
}

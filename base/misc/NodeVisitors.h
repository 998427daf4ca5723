#pragma once

#include <cstdint>
#include <string>

#include "scene/node/HandlerReference.h"

class CAction;
class CNodeBase;
class CScriptValue;

// Visitors that apply one node operation to every node a script value refers to (ForEachHandlerReference). Each
// takes its context record as the void pointer.

struct AddActionContext {
  CAction* action = nullptr;
};
struct RequestContext {
  std::string message;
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

// Always go on.
bool VisitAddAction(CNodeBase* node, void* context);
bool VisitRequest(CNodeBase* node, void* context);
// Stops at the first acting node, with found set.
bool VisitIsActing(CNodeBase* node, void* context);
// Keeps the largest answer; stops at an action without end.
bool VisitRestActionTime(CNodeBase* node, void* context);
// Deletes the node itself; needs no context.
bool VisitDelete(CNodeBase* node, void* context);

inline constexpr std::uint32_t kEndlessActionTime = 0xFFFFFFFFu;

// The remaining action time of the value's nodes: the largest, or kEndlessActionTime.
inline std::uint32_t GetRestActionTimeOf(const CScriptValue& value, std::int32_t kind) {
  RestActionTimeContext context{kind, 0};
  ForEachHandlerReference(VisitRestActionTime, value, &context);
  return context.result;
}

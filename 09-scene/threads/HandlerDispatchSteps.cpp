/*
 * Prepares a chain's statements ahead of time and picks out the actions that may still be loading,
 * without waiting for them itself.
 */
#include "09-scene/threads/HandlerDispatchSteps.h"

#include "02-base/errors/CInfiniteLoopWatch.h"
#include "05-script/CStatement.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CAction.h"
#include "09-scene/tasks/IPendingLoad.h"
#include "09-scene/threads/CHandlerRef.h"

namespace {
constexpr int kHandlerDispatchStepsFileId = 20635;
constexpr int kHandlerDispatchStepsInfiniteLoopLine = 332;
}  // namespace

void DrainPendingCalls(CHandlerRef& chain, CScriptModuleSet& modules, const bool& dispatching,
                       const std::function<void(const CStatement&)>& prepare) {
  CInfiniteLoopWatch watch(kHandlerDispatchStepsFileId, kHandlerDispatchStepsInfiniteLoopLine);
  // The flag is a reference and is read again on each turn, because preparing a statement can
  // clear it.
  while (dispatching) {
    const CStatement* statement = chain.FetchStatement(modules);
    if (statement == nullptr) {
      return;
    }
    prepare(*statement);
    watch.Turn();
  }
}

void CollectPendingTargets(std::span<const CStatement* const> statements, bool armed,
                           std::vector<IPendingLoad*>& pending) {
  if (armed) {
    return;
  }
  for (const CStatement* statement : statements) {
    const CAction* action = statement != nullptr ? statement->GetAction() : nullptr;
    if (action == nullptr) {
      continue;
    }
    // The sound command is only a wrapper: the action inside is the one that loads, so it replaces
    // the outer one for the cast below.
    if (action->GetTypeCode() == kActionSoundCommand) {
      const auto* wrapper = dynamic_cast<const IActionWrapper*>(action);
      action = wrapper != nullptr ? wrapper->GetInnerAction() : nullptr;
      if (action == nullptr || action->GetTypeCode() != kActionSoundHandler) {
        continue;
      }
    } else if (action->GetTypeCode() != kActionInsertPrepared) {
      continue;
    }
    // An action without the loading interface is passed over. The list holds plain pointers into
    // the statements, which must outlive it.
    if (auto* load = dynamic_cast<IPendingLoad*>(const_cast<CAction*>(action))) {
      pending.push_back(load);
    }
  }
}

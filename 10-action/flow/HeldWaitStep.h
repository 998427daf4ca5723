#pragma once

#include <algorithm>
#include <cstdint>

#include "05-script/CScriptContext.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "09-scene/threads/CHandlerRef.h"

// The step of the waits that hold their context until something ends (node actions, named threads). Waiting out
// a known rest time, the context runs with a wait counter, cut short when an end is reported (finished); an
// open-ended rest stops the context until busy() turns false. Then the rest is measured again: the endless rest
// stops the context, a positive one becomes its wait, none ends the wait.
template <class Busy, class Rest>
void StepHeldWait(CScriptContext& context, bool& finished, Busy busy, Rest rest) {
  CHandlerRef& position = context.GetHandlerRef();
  if (context.IsRunning()) {
    if (position.GetWaitCounter() > 0) {
      if (!finished) {
        return;
      }
      position.ClearWait();
    }
  } else {
    if (busy()) {
      return;
    }
    context.SetActive(true);
  }
  finished = false;
  const std::uint32_t left = rest();
  if (left == CWaitingAction::kEndless) {
    context.SetActive(false);
  } else if (left > 0) {
    position.AddWait(static_cast<std::int32_t>(std::min<std::uint32_t>(left, INT32_MAX)));
  } else {
    context.CancelWait();
  }
}

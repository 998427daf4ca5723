/*
 * Splits a pass into slices, giving each slice's time to the host before a statement may run. A
 * slice ends at the current wait, the end of the budget or the next thread event, whichever is
 * nearest.
 */
#include "09-scene/threads/ScriptRunPass.h"

#include <algorithm>

#include "02-base/errors/CInfiniteLoopWatch.h"
#include "05-script/ScriptNesting.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNodeUpdateList.h"

std::uint32_t RunScriptPass(IScriptPassSteps& host, CHandlerRef& chain, const CNodeUpdateList& updates,
                            std::uint32_t ms, const CScriptPassLines& lines) {
  if (AreScriptRunsStopped()) {
    // Time offered while runs are stopped counts as used up.
    return 0;
  }
  const CScriptNestingGuard nesting(lines.fileId, lines.nestingLine);
  std::uint32_t remaining = ms;
  CInfiniteLoopWatch watch(lines.fileId, lines.loopLine);
  while (host.IsPassRunning()) {
    // No slice passes the moment a thread next has something to do.
    const std::uint32_t eventLimit = updates.GetNextEventTime();
    // With 16 left, a wait of 10 and a thread event in 4, the slice is 4: 12 remain and the wait
    // has 6 to go. A limit of 0 cuts nothing.
    const auto cut = [eventLimit](std::uint32_t step) { return eventLimit != 0 ? std::min(step, eventLimit) : step; };
    bool executed = false;
    if (host.IsReadySectionActive()) {
      // The section counts only time the slice may take, so that a slice cut short is not counted twice.
      const std::uint32_t step = std::min(host.AdvanceReadySection(cut(remaining)), remaining);
      remaining -= step;
      host.StepPassTime(step);
      if (host.IsReadySectionActive() && remaining == 0) {
        break;
      }
      executed = true;
    } else {
      const std::int32_t wait = std::max<std::int32_t>(chain.GetWaitCounter(), 0);
      const std::uint32_t step = cut(std::min(static_cast<std::uint32_t>(wait), remaining));
      chain.ConsumeWait(static_cast<std::int32_t>(step));
      remaining -= step;
      host.StepPassTime(step);
      // The step may have ended the pass or reset the chain, and after a cut slice the wait is not
      // over yet.
      if (host.IsPassRunning() && !chain.IsDisabled() && chain.GetWaitCounter() <= 0) {
        if (const CStatement* statement = host.FetchPassStatement()) {
          host.ExecutePassStatement(*statement);
          executed = true;
        }
      }
    }
    // A slice cut short executes nothing but leaves time, so the loop goes on.
    if (!executed && (chain.IsDisabled() || remaining == 0)) {
      break;
    }
    watch.Turn();
  }
  return remaining;
}

/*
 * Keeps one state per thread for the nesting guard and the no-run scopes, so threads neither share
 * a depth nor stop each other's runs through a scope.
 */
#include "05-script/ScriptNesting.h"

#include <cstdint>

#include "01-platform/ThreadStack.h"
#include "02-base/errors/ErrorReport.h"

namespace {

// The stack a refused run must still find below it: the box the refusal shows and the unwinding after it run there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uintptr_t kNestingStackReserve = std::uintptr_t{4} << 20;
#else
constexpr std::uintptr_t kNestingStackReserve = std::uintptr_t{2} << 20;
#endif

struct ScriptNestingState {
  int depth = 0;
  int stopped = 0;
  bool limitKnown = false;
  std::uintptr_t stackLimit = 0;
};

thread_local ScriptNestingState tScriptNesting;

}  // namespace

CScriptNestingGuard::CScriptNestingGuard(int fileId, int line) {
  ScriptNestingState& state = tScriptNesting;
  // The stack limit is asked for once per thread and then reused.
  if (!state.limitKnown) {
    state.stackLimit = platform::GetStackLimit();
    state.limitKnown = true;
  }
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // A limit of 0 switches this check off. The first comparison keeps the unsigned subtraction from
  // wrapping.
  const bool stackShort =
      state.stackLimit != 0 && (here < state.stackLimit || here - state.stackLimit < kNestingStackReserve);
  if (state.depth >= kMaxScriptNesting || stackShort) {
    RaiseScriptError(fileId, line);
  }
  // Counted last: a constructor that throws gets no destructor call, so an earlier increment would
  // never be undone.
  ++state.depth;
}

CScriptNestingGuard::~CScriptNestingGuard() { --tScriptNesting.depth; }

int CScriptNestingGuard::GetDepth() { return tScriptNesting.depth; }

bool AreScriptRunsStopped() { return IsErrorShown() || tScriptNesting.stopped > 0; }

CNoScriptRuns::CNoScriptRuns() { ++tScriptNesting.stopped; }

CNoScriptRuns::~CNoScriptRuns() { --tScriptNesting.stopped; }

#include "15-game/adventure/runtime/AdventureTrace.h"

namespace {

IAdventureTrace& SilentTrace() {
  static IAdventureTrace silent;
  return silent;
}

IAdventureTrace* gTrace = nullptr;

}  // namespace

IAdventureTrace& AdventureTrace() { return gTrace != nullptr ? *gTrace : SilentTrace(); }

void SetAdventureTrace(IAdventureTrace* trace) { gTrace = trace; }

bool IsAdventureTraceOn() { return gTrace != nullptr; }

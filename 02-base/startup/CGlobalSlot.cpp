#include "02-base/startup/CGlobalSlot.h"

#include <cstdlib>

#include "02-base/errors/ErrorReport.h"

namespace {

constexpr int kGlobalSlotFileId = 10109;

// Slots constructed on first use, latest last.
constexpr int kFirstUseCapacity = 256;
struct FirstUse {
  void* slot;
  void (*destroy)(void*);
};
constinit FirstUse gFirstUse[kFirstUseCapacity]{};
constinit int gFirstUseCount = 0;
// Processes without a start-up table (tests, developer tools) build each global when they first use it; a program's
// table turns this off, so that there a use outside the object's life is caught.
constinit bool gConstructOnFirstUse = true;

void DestroyLatestFirstUse() {
  if (gFirstUseCount > 0) {
    const FirstUse& use = gFirstUse[--gFirstUseCount];
    use.destroy(use.slot);
  }
}

}  // namespace

void CGlobalSlotBase::SetConstructOnFirstUse(bool on) { gConstructOnFirstUse = on; }

bool CGlobalSlotBase::ConstructsOnFirstUse() { return gConstructOnFirstUse; }

void CGlobalSlotBase::ReportDeadGlobal() { RaiseInternalError(kGlobalSlotFileId, __LINE__); }

void CGlobalSlotBase::RegisterFirstUse(void* slot, void (*destroy)(void*)) {
  if (gFirstUseCount >= kFirstUseCapacity) {
    // More globals than any program has: leave it to the end of the process.
    return;
  }
  gFirstUse[gFirstUseCount++] = FirstUse{slot, destroy};
  std::atexit(&DestroyLatestFirstUse);
}

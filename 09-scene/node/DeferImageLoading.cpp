/*
 * Holds one plain flag, false at start-up, that all callers share.
 */
#include "09-scene/node/DeferImageLoading.h"

namespace {

bool gDeferImageLoading = false;

}  // namespace

bool IsDeferImageLoading() { return gDeferImageLoading; }

void SetDeferImageLoading(bool defer) { gDeferImageLoading = defer; }

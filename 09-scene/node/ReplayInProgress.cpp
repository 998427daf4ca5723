/*
 * Holds one plain flag; sets do not nest, the last wins.
 */
#include "09-scene/node/ReplayInProgress.h"

namespace {

bool gReplayInProgress = false;

}  // namespace

bool IsReplayInProgress() { return gReplayInProgress; }

void SetReplayInProgress(bool replaying) { gReplayInProgress = replaying; }

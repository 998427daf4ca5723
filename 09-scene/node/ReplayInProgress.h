#pragma once

// The program-wide fast-forward flag: set while the adventure layer runs a script ahead in 17 ms steps to reach a
// saved position, nothing being shown meanwhile. Nodes that draw into off-screen buffers may leave that drawing
// until they are first drawn after it.
bool IsReplayInProgress();
void SetReplayInProgress(bool replaying);

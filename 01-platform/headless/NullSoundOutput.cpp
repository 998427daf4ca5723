/*
 * Passes its calls to the mixer, turning clock following off at construction and on when a capture
 * starts.
 */
#include "01-platform/headless/NullSoundOutput.h"

#include "01-platform/SoftwareMixer.h"

namespace platform {

NullSoundOutput::NullSoundOutput() { Mixer().FollowClock(false); }

void NullSoundOutput::StartCapture() { Mixer().FollowClock(true); }

std::vector<std::int16_t> NullSoundOutput::TakeCapture() { return Mixer().TakeCapture(); }

void NullSoundOutput::CatchUp() { Mixer().CatchUp(); }

}  // namespace platform

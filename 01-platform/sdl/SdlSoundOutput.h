#pragma once

#include <memory>

#include "01-platform/SoundOutput.h"

namespace platform {

// The desktop sound device: the software mixer feeds SDL2 audio on the default output (44.1 kHz 16-bit stereo; SDL
// converts to what the hardware takes). Null with the reason when SDL audio or the output cannot start.
std::unique_ptr<SoundOutput> CreateSdlSoundOutput(SoundOpenFailure& failure);

}  // namespace platform

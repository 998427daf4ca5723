#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/SoundOutput.h"

namespace platform {

// The sound device without a desktop: nothing is heard, but the mixer runs as far as the program clock has moved
// whenever a voice is asked anything, so cursors, ends and loops behave as on a real device and follow a test
// clock exactly (44.1 output frames per millisecond).
class NullSoundOutput : public SoundOutput {
 public:
  NullSoundOutput();
  std::string DriverName() const override { return "null"; }

  // Keeps every output frame mixed from now on (interleaved left, right) until taken.
  void StartCapture();
  std::vector<std::int16_t> TakeCapture();
  // Mixes up to the clock's present time.
  void CatchUp();
};

}  // namespace platform

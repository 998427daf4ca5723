/*
 * Converts linear volume and pan factors into hundredths of a decibel.
 */
#include "08-media/channel/SoundLaws.h"

#include <cmath>

#include "01-platform/SoundOutput.h"

namespace {
constexpr double kSoundLawsSilentFactor = 0.00001;
}  // namespace

int FactorToDirectSoundVolume(double factor) {
  // Written as a negation so that NaN also ends up silent. A factor of 0.5 gives 2000 x -0.30103,
  // so -602.
  if (!(factor > kSoundLawsSilentFactor)) {
    return platform::kVolumeMin;
  }
  const double volume = 2000.0 * std::log10(factor);
  // The cap keeps the cast to int defined for an infinite factor.
  return volume < 1e9 ? static_cast<int>(volume) : 1000000000;
}

int PanToDirectSoundPan(double pan) {
  const double d = 1.0 - std::fabs(pan);
  int magnitude = 0;
  if (!(d > kSoundLawsSilentFactor)) {
    magnitude = platform::kPanRight;
  } else if (d != 1.0) {
    magnitude = static_cast<int>(-2000.0 * std::log10(d));
  }
  return pan < 0 ? -magnitude : magnitude;
}

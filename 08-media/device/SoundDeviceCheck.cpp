/*
 * Gathers the sound facts for the start-up check from the shared device and two mixer lines.
 */
#include "08-media/device/SoundDeviceCheck.h"

#include "08-media/device/MixerLine.h"
#include "08-media/device/SoundDevice.h"

namespace {

MixerLineFacts ReadMixerLine(std::uint32_t componentType) {
  CMixerLine line(platform::OpenSystemMixer(0), componentType);
  MixerLineFacts facts;
  // The && stops at the first failure, so readable means that both values were filled in.
  facts.readable = line.GetMute(facts.muted) && line.GetVolume(facts.volume);
  return facts;
}

}  // namespace

SoundFacts CheckSoundDevice() {
  SoundFacts facts;
  {
    // The inner block gives the user back before the mixer lines are read.
    const CSoundUser user;
    facts.deviceAvailable = user.Device().GetStartResult() == kSoundStarted;
  }
  facts.master = ReadMixerLine(platform::kMixerLineSpeakers);
  facts.wave = ReadMixerLine(platform::kMixerLineWaveOut);
  return facts;
}

void InstallSoundDeviceCheck() { SetSoundDeviceCheck(&CheckSoundDevice); }

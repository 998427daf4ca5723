/*
 * Keeps one looping voice full of silence. Create makes and clears the voice, Play loops it, and
 * Release stops and drops it. The created_ flag, not the pointer, tells Play and Release whether
 * there is a voice to call.
 */
#include "08-media/device/SilentLoopBuffer.h"

#include <algorithm>

#include "08-media/SoundError.h"

namespace {

constexpr int kSourceId = 10203;

}  // namespace

bool CSilentLoopBuffer::Create(platform::SoundOutput& device) {
  Release();
  platform::VoiceDescription description;
  description.flags = platform::kVoiceGetCurrentPosition2;
  description.bytes = 88200;
  description.format.formatTag = platform::kWaveFormatPcm;
  description.format.channels = 2;
  description.format.samplesPerSec = 22050;
  description.format.bitsPerSample = 16;
  description.format.blockAlign = 4;
  description.format.avgBytesPerSec = 88200;
  const platform::SoundResult result = device.CreateVoice(description, buffer_);
  if (platform::SoundFailed(result)) {
    RaiseSoundError(kSourceId, 59, result);
  }
  platform::VoiceLock lock;
  if (!platform::SoundFailed(buffer_->Lock(0, buffer_->GetSize(), 0, lock))) {
    // Zero is silence for signed 16-bit samples. The locked region can come back in two parts, so
    // both are cleared.
    std::fill(lock.first.begin(), lock.first.end(), 0);
    std::fill(lock.second.begin(), lock.second.end(), 0);
    buffer_->Unlock(lock);
  }
  // Set only after the voice exists, because Play and Release dereference buffer_ on the strength
  // of it.
  created_ = 1;
  return true;
}

void CSilentLoopBuffer::Play() {
  if (created_ != 0) {
    buffer_->Play(platform::kPlayLooping);
  }
}

void CSilentLoopBuffer::Release() {
  if (created_ != 0) {
    buffer_->Stop();
  }
  buffer_.reset();
  created_ = 0;
}

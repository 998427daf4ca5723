#pragma once

#include <memory>

#include "01-platform/SoundOutput.h"

// One second of silence kept playing in a loop, so that the output never falls idle between sounds (the
// "IsNoiseCut" setting): 22050 Hz 16-bit stereo, 88200 bytes.
class CSilentLoopBuffer {
 public:
  // Drops a buffer it had, then makes the new one on the device and fills it with silence. A voice that cannot be
  // made ends the program with the "Sound Error" box carrying the device's result. Returns true.
  bool Create(platform::SoundOutput& device);
  // Plays it in a loop when it exists.
  void Play();
  // Stops and drops it when it exists.
  void Release();

  bool IsCreated() const { return created_ != 0; }
  platform::SoundVoice* GetBuffer() const { return buffer_.get(); }

 private:
  int created_ = 0;
  std::unique_ptr<platform::SoundVoice> buffer_;
};

/*
 * Makes the silent loop on the shared device's output, or gives null when there is no output.
 */
#include "08-media/device/NoiseCutBuffer.h"

#include "08-media/device/SoundDevice.h"

std::unique_ptr<CNoiseCutBuffer> CNoiseCutBuffer::Create() {
  platform::SoundOutput* output = GetSharedSoundOutput();
  if (output == nullptr) {
    return nullptr;
  }
  std::unique_ptr<CNoiseCutBuffer> noiseCut(new CNoiseCutBuffer());
  noiseCut->buffer_.Create(*output);
  return noiseCut;
}

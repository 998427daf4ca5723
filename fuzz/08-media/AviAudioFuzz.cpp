// AVI files from outside: the first audio stream decoded to PCM.
#include "08-media/source/AviAudioSource.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CAviAudioSource source;
  if (source.Open(WriteFuzzInput(data, size, "avi")) == 0) {
    ExerciseSource(source, 1 << 20);
  }
  return 0;
}

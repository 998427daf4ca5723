// WAVE files from outside: the RIFF chunk walk, the format record and reads of the data chunk.
#include "08-media/source/WaveSource.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CWaveSource source;
  if (source.Open(WriteFuzzInput(data, size, "wav")) == 0) {
    if (source.GetTotalBytes() > size) {
      __builtin_trap();
    }
    ExerciseSource(source, size);
  }
  return 0;
}

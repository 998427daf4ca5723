// Ogg Vorbis files from outside, decoded through vorbisfile reading, seeking and telling through CFile.
#include "08-media/source/OggVorbisSource.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  COggVorbisSource source;
  if (source.Open(WriteFuzzInput(data, size, "ogg")) == 0) {
    ExerciseSource(source, 1 << 20);
  }
  return 0;
}

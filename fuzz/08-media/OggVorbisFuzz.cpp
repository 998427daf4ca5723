// Ogg Vorbis files from outside, decoded through vorbisfile reading, seeking and telling through CFile. The pages get
// their right checksums first, so that mutations reach the stream's fields.
#include <vector>

#include "08-media/source/OggVorbisSource.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"
#include "fuzz/support/OggPageChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> sound(data, data + size);
  FixOggPageChecksums(sound);
  COggVorbisSource source;
  if (source.Open(WriteFuzzInput(sound.data(), sound.size(), "ogg")) == 0) {
    ExerciseSource(source, 1 << 20);
  }
  return 0;
}

// Ogg Theora movies from outside: headers, the duration scan, paced decoding, seeking and the colour conversion.
// The pages get their right checksums first, so that mutations reach the streams' fields.
#include <vector>

#include "02-base/errors/CException.h"
#include "08-media/movie/CTheoraMoviePlayer.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"
#include "fuzz/support/OggPageChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> movie(data, data + size);
  FixOggPageChecksums(movie);
  CTheoraMoviePlayer player;
  player.SetAudioEnabled(false);
  try {
    if (player.Open(WriteFuzzInput(movie.data(), movie.size(), "ogv")) != 0) {
      return 0;
    }
  } catch (const CException_Movie&) {
    return 0;
  }
  player.SetLoop(true);
  player.Play();
  for (int i = 0; i < 4; ++i) {
    player.Update();
  }
  const int duration = player.GetDuration();
  for (const int at : {duration / 2, duration, 0}) {
    player.SeekDecoder(at);
    player.Seek(at);
    player.Update();
  }
  return 0;
}

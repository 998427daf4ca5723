// AVI movies from outside: the streams' facts and the frames decoded at positions through the whole movie.
#include "02-base/errors/CException.h"
#include "08-media/movie/CAviMoviePlayer.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CAviMoviePlayer player;
  player.SetAudioEnabled(false);
  try {
    if (player.Open(WriteFuzzInput(data, size, "avi")) != 0) {
      return 0;
    }
  } catch (const CException_Movie&) {
    return 0;
  }
  player.Play();
  const int duration = player.GetDuration();
  for (const int at : {0, duration / 3, duration - 1, duration / 2, 0}) {
    player.Seek(at);
    player.Update();
  }
  return 0;
}

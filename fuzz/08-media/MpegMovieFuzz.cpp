// MPEG movies from outside, program or elementary streams, through the streaming player: the streams' facts, the
// pictures decoded at positions through the whole movie and up to the end decoding finds, and the sound track's
// PCM read as a source.
#include "02-base/errors/CException.h"
#include "08-media/movie/CDirectShowMoviePlayer.h"
#include "08-media/source/AviAudioSource.h"
#include "fuzz/08-media/SoundFileFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CPath path = WriteFuzzInput(data, size, "mpg");
  {
    CDirectShowMoviePlayer player;
    player.SetAudioEnabled(false);
    try {
      if (player.Open(path) != 0) {
        return 0;
      }
    } catch (const CException_Movie&) {
      return 0;
    }
    player.Play();
    const int duration = player.GetDuration();
    for (const int at : {0, duration / 3, duration - 1, duration / 2, 0, duration + 1000}) {
      player.Seek(at);
      player.Update();
      player.IsPlaying();
    }
    player.GetFrameRate();
    player.GetFrameBuffer();
  }
  CAviAudioSource sound;
  if (sound.Open(path) == 0) {
    ExerciseSource(sound, 1 << 16);
  }
  return 0;
}

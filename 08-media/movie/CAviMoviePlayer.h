#pragma once

#include <memory>

#include "08-media/movie/CMovieClock.h"
#include "08-media/movie/CMovieFilePlayer.h"

class CAviAudioThread;
class CAviVideoStream;

// Plays "avi" files: the frame of the current position is decoded into a picture on the caller's thread; the
// sound plays through the audio thread, whose position is then the movie's clock, otherwise a stopwatch keeps it.
class CAviMoviePlayer final : public CMovieFilePlayer {
 public:
  CAviMoviePlayer();
  ~CAviMoviePlayer() override;

  // 0, or CException_Movie for an empty path, another extension, a file that cannot be opened or has neither
  // picture nor sound.
  int Open(const CPath& path) override;
  int Close() override;
  int Play() override;
  int Resume() override;
  int Stop() override;
  int Pause() override;
  void SetMute(bool mute) override;
  int SetVolume(int volume) override;
  int Seek(int ms) override;
  bool HasVideo() const override { return hasVideo_; }
  bool IsPlaying() override;
  int GetVolume() override;
  int GetDuration() override { return duration_; }
  int GetFrameRate() override;
  int GetPosition() override;
  int GetCurrentFrame() override;
  void GetSize(int* width, int* height) override;
  CPixelBuffer* GetFrameBuffer() override;
  int GetPlayerType() const override { return kAviPlayer; }
  int Update() override;
  void DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) override;

 private:
  CPath path_;
  std::unique_ptr<CAviVideoStream> video_;
  std::unique_ptr<CAviAudioThread> audio_;
  double frameRate_ = 0.0;
  int duration_ = 0;
  bool hasVideo_ = false;
  bool opened_ = false;
  bool paused_ = false;
  bool playing_ = false;
  CMovieClock clock_;
  int volume_ = 0;
};

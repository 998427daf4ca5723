#pragma once

#include <cstdint>
#include <memory>

#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/CMovieClock.h"
#include "08-media/movie/CMovieFilePlayer.h"

class CAviAudioThread;
namespace platform {
class VideoDecoder;
}

// Whether the streaming player's decoding component exists; taken by each player at its construction. The
// decoding library is part of the program here, so it always does; tests clear it to see the fallbacks.
extern bool IsMultiMediaStreamAvailable;

// Plays whatever the decoding library reads (the program chooses it for "mpg"), as a media stream with its own
// time: pictures are pulled frame by frame into a picture at Update; the sound plays beside it on a ring voice.
// A looping movie rewinds itself when its time reaches the end.
class CDirectShowMoviePlayer final : public CMovieFilePlayer {
 public:
  // Results of Open besides 0.
  enum : int { kEmptyPath = 1, kUnavailable = 2, kNoStreamObject = 3 };
  // Results of Play, Stop, Pause and Resume besides 0.
  enum : int { kNotOpened = 1, kNotPlaying = 2, kAlreadyPlaying = 2, kNotPaused = 3, kAlreadyPaused = 3 };

  CDirectShowMoviePlayer();
  ~CDirectShowMoviePlayer() override;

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
  int GetDuration() override { return opened_ ? duration_ : -1; }
  bool IsLengthKnown() const override { return !opened_ || lengthKnown_; }
  int GetFrameRate() override;
  int GetPosition() override;
  int GetCurrentFrame() override { return -1; }
  void GetSize(int* width, int* height) override;
  CPixelBuffer* GetFrameBuffer() override;
  int GetPlayerType() const override { return kDirectShowPlayer; }
  int Update() override;
  void DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) override;

 private:
  // The stream's time in ms; a running looping stream that reached its end starts over at 0 first.
  std::int64_t StreamTime();
  void Run(std::int64_t from);
  void Halt();
  // Decodes the picture of the clock's frame unless it is the one shown; a stream of guessed length learns its
  // true length when decoding meets its end.
  void ShowFrameAtClock();

  bool available_;
  std::unique_ptr<platform::VideoDecoder> decoder_;
  std::unique_ptr<CAviAudioThread> audio_;
  CPixelBuffer picture_;
  int width_ = 0;
  int height_ = 0;
  std::int64_t rateNumerator_ = 0;
  std::int64_t rateDenominator_ = 1;
  int duration_ = 0;
  // False while the duration is only a guess (an MPEG elementary stream's): the movie then plays until decoding
  // meets the end of its pictures.
  bool lengthKnown_ = true;
  bool opened_ = false;
  bool hasVideo_ = false;
  bool paused_ = false;
  bool mute_ = false;
  bool frameChanged_ = false;
  bool running_ = false;
  // The frame the picture holds; -1 none.
  std::int64_t lastFrame_ = -1;
  int volume_ = 0;
  // The stream's time while running; it holds still at stoppedTime_ otherwise.
  CMovieClock clock_;
  std::int64_t stoppedTime_ = 0;
  std::int64_t savedTime_ = 0;
};

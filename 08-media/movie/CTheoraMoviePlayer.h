#pragma once

#include <memory>

#include "02-base/fs/CFile.h"
#include "08-media/movie/CMovieClock.h"
#include "08-media/movie/CMovieFilePlayer.h"

class CSound;
class CTheoraDecoding;

// Plays "ogv" files: an Ogg Theora video stream decoded on the caller's thread inside Update, paced against the
// movie's clock (dropping frames and re-seeking when decoding falls behind), and converted into a target picture.
// The Vorbis sound track, when there is one, plays through a CSound of the same file, whose clock then leads.
class CTheoraMoviePlayer final : public CMovieFilePlayer {
 public:
  // A debt of more frames than this re-positions the decoder instead of decoding.
  static constexpr int kMaxFrameDebt = 30;

  CTheoraMoviePlayer();
  ~CTheoraMoviePlayer() override;

  // Throws CException_Movie for an empty path, another extension, a file without a Theora stream or with damaged
  // headers; a file that cannot be opened is fatal (internal error 10308-849).
  int Open(const CPath& path) override;
  int Close() override;
  int Play() override;
  int Resume() override;
  int Stop() override;
  int Pause() override;
  void SetMute(bool mute) override;
  int SetVolume(int volume) override;
  int Seek(int ms) override;
  bool HasVideo() const override { return videoOpen_; }
  bool IsPlaying() override;
  int GetVolume() override;
  int GetDuration() override { return duration_; }
  int GetFrameRate() override;
  int GetPosition() override;
  int GetCurrentFrame() override;
  void GetSize(int* width, int* height) override;
  CPixelBuffer* GetFrameBuffer() override { return playerOpen_ ? target_ : nullptr; }
  int GetPlayerType() const override { return kTheoraPlayer; }
  int Update() override;
  void DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) override;

  // Frames are converted straight into the caller's buffer at (x, y) from now on; the player never deletes it.
  void SetTarget(CPixelBuffer* target, int x, int y);

  // The pacing state, for the scene's diagnosis and the tests.
  int GetFrameDebt() const { return debt_; }

  // Re-positions decoding (not the clock) at the frame of ms, so that the next frame decoded is that one (the last at
  // the movie's end); false when it cannot.
  bool SeekDecoder(int ms);

 private:
  void MeasureDuration();
  // 0 a frame was decoded (into the target when given), 1 the input ended.
  int DecodeFrame(CPixelBuffer* target);
  int DecodeFrameLooping(CPixelBuffer* target);
  void ConvertFrame(CPixelBuffer& target);
  // The silent clock, unwrapped.
  int ClockMs() const;
  // The clock of the pictures: the sound's time played when it leads, else the silent clock.
  std::int64_t ClockNow(bool followsSound) const;
  // Where in the movie the clock's time is: wrapped at the length when looping, else at most the length.
  int PlaceInMovie(std::int64_t ms, bool followsSound) const;
  // Re-positions decoding at the clock, so that the next Update shows the clock's frame.
  void ShowClockFrameNext();
  int FrameAt(double ms) const;
  bool HasSound() const { return hasAudio_ && sound_ != nullptr; }
  // Whether the sound track leads the clock: there is one, and it has not ended before the pictures. Once it has,
  // the stopwatch that ran beside it is the clock.
  bool FollowsSound();

  CPath path_;
  CFile file_;
  std::unique_ptr<CTheoraDecoding> decoding_;
  int postProcessing_ = 0;
  int postProcessingChange_ = 0;
  bool externalTarget_ = false;
  bool videoOpen_ = false;
  bool playerOpen_ = false;
  bool playing_ = false;
  bool paused_ = false;
  std::unique_ptr<CPixelBuffer> ownedTarget_;
  CPixelBuffer* target_ = nullptr;
  int targetX_ = 0;
  int targetY_ = 0;
  int duration_ = 0;
  // The index of the movie's last frame.
  std::int64_t lastMovieFrame_ = 0;
  int lastFrame_ = -1;
  int debt_ = 0;
  CMovieClock clock_;
  std::unique_ptr<CSound> sound_;
  // The sound track ended before the pictures in this playing; the stopwatch is the clock since.
  bool soundEnded_ = false;
  bool mute_ = false;
};

/*
 * Runs a movie on a stopwatch and lets pictures and sound follow it. Run starts the clock and the
 * sound at one time, Halt freezes that time in stoppedTime_, and the public playback calls are
 * built from these two. StreamTime is more than a getter, as it rewinds a looping movie that has
 * reached its end. ShowFrameAtClock decodes the frame for that time and, when the length was only
 * guessed, also fixes the duration, so even IsPlaying can decode pictures and change state.
 */
#include "08-media/movie/CDirectShowMoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "01-platform/VideoDecoder.h"
#include "02-base/errors/CException.h"
#include "08-media/movie/CAviAudioThread.h"
#include "08-media/movie/MovieDraw.h"
#include "08-media/movie/MovieTiming.h"

bool IsMultiMediaStreamAvailable = true;

CDirectShowMoviePlayer::CDirectShowMoviePlayer() : available_(IsMultiMediaStreamAvailable) {}

CDirectShowMoviePlayer::~CDirectShowMoviePlayer() { Close(); }

int CDirectShowMoviePlayer::Open(const CPath& path) {
  if (path.GetText().empty()) {
    return kEmptyPath;
  }
  if (!available_) {
    return kUnavailable;
  }
  // Comes after the two refusals, so an empty path or a missing component leaves a movie that is
  // already open untouched.
  Close();
  hasVideo_ = true;
  hasAudio_ = audioEnabled_;
  platform::VideoDecoderError error = platform::VideoDecoderError::kNone;
  decoder_ = platform::OpenVideoDecoder(path.GetFullPath(), error);
  if (error == platform::VideoDecoderError::kCannotOpen) {
    Close();
    throw CException_Movie();
  }
  hasVideo_ = decoder_ != nullptr;
  std::int64_t durationMs = -1;
  if (hasAudio_) {
    audio_ = std::make_unique<CAviAudioThread>(loop_);
    hasAudio_ = audio_->Open(path) == 0;
    if (hasAudio_) {
      // Serves as the movie's length only when the pictures give none; a video stream with a
      // usable rate replaces it below.
      durationMs = audio_->GetLengthMs();
    }
  }
  if (!hasVideo_ && !hasAudio_) {
    Close();
    throw CException_Movie();
  }
  lengthKnown_ = true;
  if (hasVideo_) {
    const platform::VideoStreamFacts& facts = decoder_->Facts();
    width_ = facts.width;
    height_ = facts.height;
    rateNumerator_ = facts.rateNumerator;
    rateDenominator_ = facts.rateDenominator;
    if (facts.rateNumerator > 0) {
      const std::optional<int> videoMs = MovieFramesToMs(facts.frameCount, rateNumerator_, rateDenominator_);
      // A guessed length only stands in until decoding meets the end of the pictures.
      lengthKnown_ = !facts.frameCountGuessed;
      if (!videoMs && lengthKnown_) {
        // A header that counts more frames than any movie can hold is damaged.
        Close();
        throw CException_Movie();
      }
      durationMs = videoMs.value_or(0);
    }
    picture_.SetGdiBacked(true);
    if (picture_.CreateFilled(width_, height_, 0x000000FF) != CPixelBuffer::kCreateOk) {
      Close();
      throw CException_Movie();
    }
  }
  // The -1 of a movie without any known length becomes 0 here.
  duration_ = static_cast<int>(std::clamp<std::int64_t>(durationMs, 0, INT32_MAX));
  opened_ = true;
  return 0;
}

int CDirectShowMoviePlayer::Close() {
  if (opened_) {
    // Must precede the resets: Stop asks IsPlaying, which may still decode a picture when the
    // length is a guess, and Halt needs the sound.
    Stop();
  }
  opened_ = hasVideo_ = hasAudio_ = false;
  running_ = paused_ = false;
  audio_.reset();
  decoder_.reset();
  picture_.Destroy();
  width_ = height_ = 0;
  // Makes the first frame of the next movie differ from the one shown, so it gets decoded.
  lastFrame_ = -1;
  return 0;
}

void CDirectShowMoviePlayer::Run(std::int64_t from) {
  running_ = true;
  clock_.Restart(from);
  if (hasAudio_) {
    audio_->StartPlayingAt(from);
  }
}

void CDirectShowMoviePlayer::Halt() {
  // Read while running_ is still set; afterwards StreamTime would only hand back the old
  // stoppedTime_.
  stoppedTime_ = StreamTime();
  running_ = false;
  if (hasAudio_) {
    audio_->StopPlaying();
  }
}

std::int64_t CDirectShowMoviePlayer::StreamTime() {
  if (!running_) {
    return stoppedTime_;
  }
  std::int64_t time = clock_.GetMs();
  // The rewind happens when the time is next asked for, and the overshoot is dropped: with a
  // duration of 10000, a call at 10040 ms restarts clock and sound and returns 0. A guessed length
  // never triggers it.
  if (loop_ && lengthKnown_ && duration_ > 0 && time >= duration_) {
    // The end of the stream: a looping movie starts over at 0.
    Run(0);
    time = 0;
  }
  return time;
}

int CDirectShowMoviePlayer::Play() {
  if (!opened_) {
    return kNotOpened;
  }
  Stop();
  // Stop returns early for a paused stream and leaves the flag set, so it is cleared here.
  paused_ = false;
  SetVolume(volume_);
  Run(0);
  return 0;
}

int CDirectShowMoviePlayer::Stop() {
  if (!opened_) {
    return kNotOpened;
  }
  // A paused stream is halted and therefore gets kNotPlaying, with its pause left in place.
  if (!IsPlaying()) {
    return kNotPlaying;
  }
  paused_ = false;
  Halt();
  return 0;
}

int CDirectShowMoviePlayer::Pause() {
  if (!opened_) {
    return kNotOpened;
  }
  // A paused stream is stopped, so the second of two pauses is told apart before the playing test.
  if (paused_) {
    return kAlreadyPaused;
  }
  if (!IsPlaying()) {
    return kNotPlaying;
  }
  paused_ = true;
  savedTime_ = StreamTime();
  Halt();
  return 0;
}

int CDirectShowMoviePlayer::Resume() {
  if (!opened_) {
    return kNotOpened;
  }
  if (IsPlaying()) {
    return kAlreadyPlaying;
  }
  if (!paused_) {
    return kNotPaused;
  }
  paused_ = false;
  Stop();
  Run(savedTime_);
  return 0;
}

void CDirectShowMoviePlayer::SetMute(bool mute) {
  mute_ = mute;
  if (hasAudio_) {
    audio_->SetMute(mute);
  }
}

int CDirectShowMoviePlayer::SetVolume(int volume) {
  if (!hasAudio_) {
    return -1;
  }
  // Reached only with sound; otherwise volume_ keeps its old value. Play passes the stored volume
  // to the sound again at each start.
  volume_ = volume;
  return audio_->SetVolume(volume);
}

int CDirectShowMoviePlayer::GetVolume() { return hasAudio_ ? audio_->GetVoiceVolume() : -1; }

int CDirectShowMoviePlayer::Seek(int ms) {
  if (!opened_) {
    return -1;
  }
  const bool wasRunning = running_;
  // Silences the sound and stops the clock before the move; the time Halt stores is replaced at
  // once by the target, with negative values raised to 0. A stream that was not running just takes
  // the new position.
  Halt();
  stoppedTime_ = std::max(ms, 0);
  if (wasRunning) {
    Run(stoppedTime_);
  }
  return 0;
}

bool CDirectShowMoviePlayer::IsPlaying() {
  if (!opened_ || !running_) {
    return false;
  }
  if (!lengthKnown_) {
    // Only decoding finds the end: the pictures are brought up to the clock, whether or not they are drawn.
    ShowFrameAtClock();
    if (!lengthKnown_) {
      return true;
    }
  }
  return StreamTime() < duration_;
}

int CDirectShowMoviePlayer::GetFrameRate() {
  if (!opened_ || !hasVideo_ || rateNumerator_ <= 0) {
    return -1;
  }
  // The stream states a time per frame in 100 ns units.
  const std::int64_t perFrame = std::llround(1e7 * static_cast<double>(rateDenominator_) / rateNumerator_);
  if (perFrame <= 0) {
    return -1;
  }
  return static_cast<int>(1e7 / static_cast<double>(perFrame) + 0.5);
}

int CDirectShowMoviePlayer::GetPosition() {
  if (!opened_) {
    return -1;
  }
  return static_cast<int>(std::clamp<std::int64_t>(StreamTime(), 0, INT32_MAX));
}

void CDirectShowMoviePlayer::GetSize(int* width, int* height) {
  *width = width_;
  *height = height_;
}

CPixelBuffer* CDirectShowMoviePlayer::GetFrameBuffer() {
  frameChanged_ = false;
  return picture_.GetPixels() != nullptr ? &picture_ : nullptr;
}

int CDirectShowMoviePlayer::Update() {
  if (!opened_ || !hasVideo_) {
    return -1;
  }
  // Once the movie is halted or past its end, the picture stays as it was.
  if (IsPlaying()) {
    ShowFrameAtClock();
  }
  return GetCurrentFrame();
}

void CDirectShowMoviePlayer::ShowFrameAtClock() {
  if (!hasVideo_ || rateNumerator_ <= 0) {
    return;
  }
  const std::int64_t time = StreamTime();
  // Not capped at the last frame: running past the end is what makes decoding fail and reveals a
  // guessed length.
  const std::int64_t frame = MovieFrameAt(time, rateNumerator_, rateDenominator_);
  if (frame == lastFrame_) {
    return;
  }
  // A frame that cannot be decoded is not tried again: the picture keeps the last one.
  lastFrame_ = frame;
  if (decoder_->DecodeFrame(frame, picture_.GetPixels(), picture_.GetWidth())) {
    frameChanged_ = true;
    return;
  }
  const std::int64_t end = decoder_->GetEndFrame();
  // Only a guessed length is corrected, and only if the decoder reports an end; otherwise the
  // failure costs just this one picture.
  if (lengthKnown_ || end < 0) {
    return;
  }
  // The end of the pictures, which lies before the clock: the movie's length at last.
  lengthKnown_ = true;
  // Capped at the current time so that the clock already stands at or past the end, whatever the
  // conversion yields. An end at frame 250 with 25 per second and a clock at 10040 ms gives 10000.
  duration_ = static_cast<int>(std::min<std::int64_t>(
      MovieFramesToMs(end, rateNumerator_, rateDenominator_).value_or(INT32_MAX), std::max<std::int64_t>(time, 0)));
  // The nested call asks StreamTime again, which now knows the length and rewinds to 0. It cannot
  // recurse further, because lengthKnown_ is already set; a duration of 0 would never rewind and
  // is left out.
  if (loop_ && duration_ > 0) {
    // Starts over at the first picture.
    ShowFrameAtClock();
  }
}

// Draws the picture as it stands without decoding, so Update has to bring it up to the clock
// first.
void CDirectShowMoviePlayer::DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) {
  if (opened_ && hasVideo_) {
    DrawMovieFrame(picture_, target, x, y, width, height, clip, false);
  }
}

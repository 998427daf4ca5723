/*
 * Ties one picture stream and one sound thread to a single time line. Open builds both and derives
 * rate and duration from the pictures, or from the sound when there are none; later calls act only
 * as far as opened_, playing_ and the two stream flags allow. GetPosition is the hub: it reads the
 * sound's position or the stopwatch, and IsPlaying, GetCurrentFrame, Update and DrawToDC all start
 * from its value.
 */
#include "08-media/movie/CAviMoviePlayer.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/CException.h"
#include "08-media/movie/CAviAudioThread.h"
#include "08-media/movie/CAviVideoStream.h"

CAviMoviePlayer::CAviMoviePlayer() = default;

CAviMoviePlayer::~CAviMoviePlayer() { Close(); }

int CAviMoviePlayer::Open(const CPath& path) {
  Close();
  if (path.GetText().empty()) {
    throw CException_Movie();
  }
  path_ = path;
  if (path_.GetExtension() != "avi") {
    throw CException_Movie();
  }
  video_ = std::make_unique<CAviVideoStream>();
  audio_ = std::make_unique<CAviAudioThread>(loop_);
  bool fileMissing = false;
  // A failure other than a missing file is no error yet, since the movie may still consist of
  // sound alone.
  hasVideo_ = video_->Open(path_, fileMissing) == CAviVideoStream::kOpened;
  if (fileMissing) {
    Close();
    throw CException_Movie();
  }
  hasAudio_ = audioEnabled_ && audio_->Open(path_) == 0;
  // The stream that times the movie: the pictures, else the sound.
  std::int64_t length = 0;
  if (hasVideo_) {
    const platform::VideoStreamFacts& facts = video_->GetFacts();
    frameRate_ = static_cast<double>(facts.rateNumerator) / static_cast<double>(facts.rateDenominator);
    length = facts.frameCount;
  } else if (hasAudio_) {
    // With sound alone a sample frame counts as the movie's frame, so GetFrameRate then reports
    // the sample rate.
    frameRate_ = audio_->GetSampleRate();
    length = static_cast<std::int64_t>(audio_->GetSampleFrames());
  } else {
    Close();
    throw CException_Movie();
  }
  // 64-bit: a long movie at a high rate would wrap a 32-bit length x 1000.
  const double duration = frameRate_ > 0.0 ? std::trunc(static_cast<double>(length) * 1000.0 / frameRate_) : -1.0;
  // The negated test also rejects NaN, and the upper bound keeps the cast to int defined. 100
  // frames at 30 per second give 3333.33, truncated to 3333 ms.
  if (!(duration >= 0.0) || duration > 2147483647.0) {
    Close();
    throw CException_Movie();
  }
  duration_ = static_cast<int>(duration);
  if (hasAudio_) {
    audio_->SetVolume(volume_);
  }
  opened_ = true;
  return 0;
}

int CAviMoviePlayer::Close() {
  // Has to run before the flags are cleared, because Stop reaches the sound only while they are
  // set.
  Stop();
  playing_ = hasVideo_ = hasAudio_ = false;
  audio_.reset();
  video_.reset();
  opened_ = false;
  return 0;
}

int CAviMoviePlayer::Play() {
  if (opened_) {
    Stop();
    paused_ = false;
    playing_ = true;
    clock_.Restart();
    if (hasAudio_) {
      audio_->StartPlaying();
    }
    clock_.Restart();
  }
  return 0;
}

int CAviMoviePlayer::Stop() {
  if (opened_ && playing_) {
    playing_ = paused_ = false;
    if (hasAudio_) {
      audio_->StopPlaying();
    }
  }
  return 0;
}

int CAviMoviePlayer::Pause() {
  if (opened_ && playing_ && !paused_) {
    clock_.Pause();
    paused_ = true;
    if (hasAudio_) {
      audio_->PausePlaying();
    }
  }
  return 0;
}

int CAviMoviePlayer::Resume() {
  if (opened_ && playing_ && paused_) {
    paused_ = false;
    clock_.Resume();
    if (hasAudio_) {
      audio_->ResumePlaying();
    }
  }
  return 0;
}

void CAviMoviePlayer::SetMute(bool mute) {
  if (audio_ != nullptr) {
    audio_->SetMute(mute);
  }
}

int CAviMoviePlayer::SetVolume(int volume) {
  // Stored before the voice is looked for, so a value answered with -1 still takes effect at the
  // next Open that finds sound.
  volume_ = volume;
  if (audio_ == nullptr || !audio_->HasVoice()) {
    return -1;
  }
  return audio_->SetVolume(volume);
}

int CAviMoviePlayer::GetVolume() {
  if (audio_ == nullptr) {
    return volume_;
  }
  return audio_->GetVoiceVolume();
}

int CAviMoviePlayer::Seek(int ms) {
  if (!opened_) {
    return -1;
  }
  clock_.Restart(ms);
  if (hasAudio_) {
    // The sound restarts where it was: only the silent clock moves.
    audio_->PausePlaying();
    audio_->ResumePlaying();
  }
  return 0;
}

// A paused movie still counts as playing, since Pause leaves playing_ set; without looping the end
// comes when the position reaches the duration.
bool CAviMoviePlayer::IsPlaying() { return opened_ && playing_ && GetPosition() < duration_; }

// Rounds to the nearest whole rate: 29.97 becomes 30.
int CAviMoviePlayer::GetFrameRate() { return opened_ ? static_cast<int>(frameRate_ + 0.5) : -1; }

int CAviMoviePlayer::GetPosition() {
  if (!opened_) {
    return 0;
  }
  // A looping movie's clock wraps, whichever clock leads: the sound's counts on across its repetitions.
  const std::int64_t position = CMovieClock::Wrap(hasAudio_ ? audio_->GetPosition() : clock_.GetMs(), duration_, loop_);
  return static_cast<int>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX));
}

int CAviMoviePlayer::GetCurrentFrame() {
  if (!hasVideo_) {
    return -1;
  }
  return static_cast<int>(video_->FrameAt(GetPosition()));
}

void CAviMoviePlayer::GetSize(int* width, int* height) {
  if (hasVideo_) {
    *width = video_->GetWidth();
    *height = video_->GetHeight();
  }
}

CPixelBuffer* CAviMoviePlayer::GetFrameBuffer() { return opened_ && hasVideo_ ? &video_->GetPicture() : nullptr; }

// Returns the number of the frame last requested from the decoder, whereas GetCurrentFrame
// computes one from the clock without decoding.
int CAviMoviePlayer::Update() {
  if (!hasVideo_) {
    return -1;
  }
  video_->Decode(GetPosition());
  return static_cast<int>(video_->GetLastDrawn());
}

// Needs no Update beforehand, because the video stream decodes the frame for the position itself.
void CAviMoviePlayer::DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) {
  if (opened_ && hasVideo_) {
    video_->Draw(GetPosition(), target, x, y, width, height, clip);
  }
}

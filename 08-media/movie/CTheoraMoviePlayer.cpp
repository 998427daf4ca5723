/*
 * Plays a Theora stream by comparing the frame the clock asks for with the last one shown, and
 * decoding packets until the picture catches up. Open readies the file, the decoding, the target
 * picture and the optional sound; Play and Seek set the clocks and then place the decoder to
 * match. The caller has to call Update regularly, as pictures are decoded there, while DrawToDC
 * only copies the latest one. The clock is the sound track while it runs, else a stopwatch. Frame
 * numbers in the pacing are not wrapped by looping; only decoder positions are.
 */
#include "08-media/movie/CTheoraMoviePlayer.h"

#include <algorithm>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/config/SystemConfig.h"
#include "08-media/movie/MovieDraw.h"
#include "08-media/movie/TheoraDecoding.h"
#include "08-media/movie/YuvToPixels.h"
#include "08-media/sound/CSound.h"

namespace {
constexpr int kTheoraMoviePlayerFileId = 10308;
}  // namespace

CTheoraMoviePlayer::CTheoraMoviePlayer() = default;

CTheoraMoviePlayer::~CTheoraMoviePlayer() { Close(); }

int CTheoraMoviePlayer::Open(const CPath& path) {
  Close();
  if (path.GetText().empty()) {
    throw CException_Movie();
  }
  path_ = path;
  if (path_.GetExtension() != "ogv") {
    throw CException_Movie();
  }
  // A buffer given through SetTarget stays in use over later Opens, so a picture of the movie's
  // size is made only without one.
  if (!externalTarget_) {
    ownedTarget_ = std::make_unique<CPixelBuffer>();
    target_ = ownedTarget_.get();
  }
  postProcessing_ = 0;
  postProcessingChange_ = 0;
  duration_ = 0;
  videoOpen_ = hasAudio_ = playerOpen_ = playing_ = paused_ = false;
  clock_.Restart();
  lastFrame_ = -1;
  debt_ = 0;
  if (file_.Open("rb", CPath(path_.GetFullPath()), true) != 0) {
    RaiseInternalError(kTheoraMoviePlayerFileId, 849);
  }
  decoding_ = std::make_unique<CTheoraDecoding>(file_);
  // A file without a Theora stream or with damaged headers is refused, never played.
  if (!decoding_->Start()) {
    Close();
    throw CException_Movie();
  }
  const theora_info& info = decoding_->Info();
  if (ownedTarget_ != nullptr) {
    ownedTarget_->SetGdiBacked(true);
    if (ownedTarget_->Create(static_cast<int>(info.width), static_cast<int>(info.height)) != CPixelBuffer::kCreateOk) {
      Close();
      throw CException_Movie();
    }
    ownedTarget_->SetHasAlpha(false);
  }
  MeasureDuration();
  videoOpen_ = true;
  // Sound that is switched off or does not load is no failure: the movie then runs on the
  // stopwatch.
  if (audioEnabled_ && GetSystemConfig().IsUseSound) {
    sound_ = std::make_unique<CSound>();
    hasAudio_ = sound_->Load(path_, false, false) == CSound::kLoaded;
    if (!hasAudio_) {
      sound_.reset();
    }
  }
  playerOpen_ = true;
  return 0;
}

void CTheoraMoviePlayer::MeasureDuration() {
  // The length is the time of the stream's last granule position, taken from the pages without decoding a picture.
  const std::int64_t resume = file_.Tell();
  const std::int64_t granule = decoding_->FindLastGranule();
  // The search moves the position of the file that the decoding also reads from, so it is put
  // back, or the next pages would come from the wrong place.
  file_.Seek(static_cast<std::int32_t>(resume), 0);
  const double ms = granule < 0 ? 0.0 : decoding_->GetGranuleTime(granule) * 1000.0;
  // Written as a negation so that a NaN is refused along with zero and negative times.
  if (!(ms > 0.0)) {
    // No frame follows the headers: nothing to play.
    Close();
    throw CException_Movie();
  }
  // Capped before the cast, because converting a double beyond the int range is undefined.
  duration_ = static_cast<int>(std::min(ms, 2147483647.0));
  lastMovieFrame_ = std::max<std::int64_t>(decoding_->GetGranuleFrame(granule), 0);
}

// Also runs on a player that was never opened, as Open and the destructor call it unconditionally.
// Stop comes first because it needs playerOpen_ and the sound still in place, and the decoding
// goes before the file it refers to.
int CTheoraMoviePlayer::Close() {
  Stop();
  playing_ = videoOpen_ = hasAudio_ = false;
  decoding_.reset();
  file_.Close();
  ownedTarget_.reset();
  if (!externalTarget_) {
    target_ = nullptr;
  }
  sound_.reset();
  playerOpen_ = false;
  return 0;
}

int CTheoraMoviePlayer::Play() {
  if (!playerOpen_) {
    return 0;
  }
  // Has to come before playing_ is set: Stop acts on that flag to silence the sound of the
  // previous playing.
  Stop();
  paused_ = false;
  playing_ = true;
  soundEnded_ = false;
  clock_.Restart();
  if (HasSound()) {
    sound_->GetBuffer().SetLoop(loop_);
    sound_->GetBuffer().Play();
    // Started again so that the time spent starting the sound does not put the stopwatch ahead of
    // it.
    clock_.Restart();
  }
  ShowClockFrameNext();
  return 0;
}

int CTheoraMoviePlayer::Stop() {
  if (playerOpen_ && playing_) {
    playing_ = paused_ = false;
    if (HasSound()) {
      sound_->GetBuffer().Stop();
    }
  }
  return 0;
}

int CTheoraMoviePlayer::Pause() {
  if (playerOpen_ && playing_ && !paused_) {
    clock_.Pause();
    paused_ = true;
    if (HasSound()) {
      sound_->GetBuffer().Pause();
    }
  }
  return 0;
}

int CTheoraMoviePlayer::Resume() {
  if (playerOpen_ && playing_ && paused_) {
    paused_ = false;
    clock_.Resume();
    if (HasSound()) {
      sound_->GetBuffer().Resume();
    }
  }
  return 0;
}

void CTheoraMoviePlayer::SetMute(bool mute) {
  if (HasSound()) {
    mute_ = mute;
    sound_->GetBuffer().SetMute(mute);
  }
}

int CTheoraMoviePlayer::SetVolume(int volume) {
  if (!HasSound()) {
    return -1;
  }
  sound_->GetBuffer().SetVolume(volume);
  return 0;
}

int CTheoraMoviePlayer::GetVolume() { return HasSound() ? sound_->GetBuffer().GetVolume() : -1; }

int CTheoraMoviePlayer::Seek(int ms) {
  if (!playerOpen_) {
    return -1;
  }
  if (FollowsSound() && sound_->GetBuffer().IsPlaying()) {
    // The sound takes an unsigned time; a negative ms would turn into a huge one.
    sound_->GetBuffer().PlayFrom(static_cast<std::uint32_t>(std::max(ms, 0)));
  }
  // The stopwatch keeps pace with a sound track too, to take over should the sound end first.
  clock_.Restart(ms);
  // Reads the clocks to place the decoder, so both must have been moved by now.
  ShowClockFrameNext();
  return 0;
}

// The result is not wrapped: Update needs frame numbers that keep growing over the loops, and
// PlaceInMovie does the wrapping for the decoder.
std::int64_t CTheoraMoviePlayer::ClockNow(bool followsSound) const {
  return followsSound ? std::int64_t{sound_->GetBuffer().GetElapsed()} : clock_.GetMs();
}

// With a length of 10000, a looping 23000 gives 3000 and -500 gives 9500; without looping they
// give 10000 and 0. The length is the sound's while it leads, so a track longer than the pictures
// is cut to duration_ at the end, which SeekDecoder would otherwise refuse.
int CTheoraMoviePlayer::PlaceInMovie(std::int64_t ms, bool followsSound) const {
  const std::int64_t length = followsSound ? std::int64_t{sound_->GetBuffer().GetLength()} : duration_;
  if (length <= 0) {
    return 0;
  }
  // A looping movie's clock wraps; one that does not loop stays on its last picture past the end.
  const std::int64_t place = loop_ ? (ms % length + length) % length : std::clamp<std::int64_t>(ms, 0, length);
  return static_cast<int>(std::min<std::int64_t>(place, duration_));
}

void CTheoraMoviePlayer::ShowClockFrameNext() {
  if (!playerOpen_ || !videoOpen_) {
    return;
  }
  const bool followsSound = FollowsSound();
  const std::int64_t t = ClockNow(followsSound);
  SeekDecoder(PlaceInMovie(t, followsSound));
  // The next Update decodes the one frame of the clock.
  lastFrame_ = static_cast<int>(std::max<std::int64_t>(std::int64_t{FrameAt(static_cast<double>(t))} - 1, INT32_MIN));
  debt_ = 0;
}

// Not a plain query: it sets soundEnded_ on noticing the end of the track, and the stopwatch then
// leads until the next Play.
bool CTheoraMoviePlayer::FollowsSound() {
  if (!HasSound() || soundEnded_) {
    return false;
  }
  // A paused or stopped sound is not playing either, so its silence means the end only while the
  // movie runs.
  if (playing_ && !paused_ && !sound_->GetBuffer().IsPlaying()) {
    // The sound track ended before the pictures: they go on, on the stopwatch that ran beside the sound.
    soundEnded_ = true;
    return false;
  }
  return true;
}

// Without looping, the movie ends once its position reaches the duration. A looping stopwatch
// position wraps below the duration, so it does not end that way.
bool CTheoraMoviePlayer::IsPlaying() {
  return playerOpen_ && playing_ && (!FollowsSound() || sound_->GetBuffer().IsPlaying()) && GetPosition() < duration_;
}

int CTheoraMoviePlayer::GetFrameRate() {
  if (!playerOpen_) {
    return -1;
  }
  const theora_info& info = decoding_->Info();
  // Whole division: 30000/1001 gives 29. The denominator is not 0, since Start refuses such a
  // stream.
  return static_cast<int>(info.fps_numerator / info.fps_denominator);
}

int CTheoraMoviePlayer::ClockMs() const {
  return static_cast<int>(std::clamp<std::int64_t>(clock_.GetMs(), INT32_MIN, INT32_MAX));
}

int CTheoraMoviePlayer::GetPosition() {
  if (!playerOpen_) {
    return 0;
  }
  if (FollowsSound()) {
    return static_cast<int>(sound_->GetBuffer().GetPosition());
  }
  const int clock = ClockMs();
  if (loop_ && duration_ != 0) {
    return static_cast<int>(CMovieClock::Wrap(clock, duration_, true));
  }
  return std::min(clock, duration_);
}

// Rounds to the nearest frame: at 25 frames per second 19 ms is frame 0 and 20 ms already frame 1.
// The clamp keeps the cast within the int range.
int CTheoraMoviePlayer::FrameAt(double ms) const {
  const theora_info& info = decoding_->Info();
  const double frame =
      static_cast<double>(info.fps_numerator) * ms / (static_cast<double>(info.fps_denominator) * 1000.0) + 0.5;
  return static_cast<int>(std::clamp(frame, -2147483648.0, 2147483647.0));
}

int CTheoraMoviePlayer::GetCurrentFrame() { return playerOpen_ ? FrameAt(GetPosition()) : -1; }

void CTheoraMoviePlayer::GetSize(int* width, int* height) {
  if (playerOpen_) {
    *width = static_cast<int>(decoding_->Info().width);
    *height = static_cast<int>(decoding_->Info().height);
  } else {
    *width = 0;
    *height = 0;
  }
}

void CTheoraMoviePlayer::SetTarget(CPixelBuffer* target, int x, int y) {
  ownedTarget_.reset();
  target_ = target;
  externalTarget_ = true;
  targetX_ = x;
  targetY_ = y;
}

int CTheoraMoviePlayer::DecodeFrame(CPixelBuffer* target) {
  ogg_packet packet;
  while (decoding_->NextPacket(packet)) {
    if (postProcessingChange_ != 0) {
      postProcessing_ += postProcessingChange_;
      decoding_->SetPostProcessingLevel(postProcessing_);
      postProcessingChange_ = 0;
    }
    // A packet that yields no frame is passed over, and the loop reads on until one does or the
    // input ends.
    if (!decoding_->DecodePacket(packet)) {
      continue;
    }
    // Even a dropped frame must be decoded, since later frames build on it; only the conversion is
    // saved.
    if (target != nullptr) {
      ConvertFrame(*target);
    } else {
      // A dropped frame: decoding lags, so lighter post-processing would help.
      postProcessingChange_ = postProcessing_ > 0 ? -1 : 0;
    }
    return 0;
  }
  return 1;
}

int CTheoraMoviePlayer::DecodeFrameLooping(CPixelBuffer* target) {
  int result = DecodeFrame(target);
  // One rewind per call: a movie with no frame after its start cannot spin here.
  if (result == 1 && loop_ && SeekDecoder(0)) {
    result = DecodeFrame(target);
  }
  return result;
}

void CTheoraMoviePlayer::ConvertFrame(CPixelBuffer& target) {
  yuv_buffer yuv{};
  // On failure the target keeps its previous picture.
  if (theora_decode_YUVout(&decoding_->Decoder(), &yuv) != 0) {
    return;
  }
  YuvPicture picture;
  picture.y = {yuv.y, yuv.y_width, yuv.y_height, yuv.y_stride};
  picture.u = {yuv.u, yuv.uv_width, yuv.uv_height, yuv.uv_stride};
  picture.v = {yuv.v, yuv.uv_width, yuv.uv_height, yuv.uv_stride};
  ConvertYuvToPixels(picture, target, targetX_, targetY_);
}

// Frames the clock has passed are dropped at most two per call, and the rest become debt. From
// frame 9 to 15, six are due: two are dropped, one is shown and three stay owed. Each later call
// drops one more until the debt is paid.
int CTheoraMoviePlayer::Update() {
  if (!playerOpen_ || !videoOpen_) {
    return lastFrame_;
  }
  const bool followsSound = FollowsSound();
  const std::int64_t t = ClockNow(followsSound);
  const int targetFrame = FrameAt(static_cast<double>(t));
  const std::int64_t ahead = std::int64_t{targetFrame} - lastFrame_;
  if (ahead > 0) {
    int skip = 0;
    if (debt_ > 0) {
      skip = 1;
      --debt_;
    }
    const std::int64_t owed = ahead - 1;
    const int now = static_cast<int>(std::min<std::int64_t>(owed, 2));
    skip += now;
    debt_ = static_cast<int>(std::min<std::int64_t>(std::int64_t{debt_} + owed - now, INT32_MAX));
    // A jump of 40 frames leaves a debt of 37, over the limit of 30: seeking to the clock's place
    // replaces dropping them one by one.
    if (debt_ > kMaxFrameDebt) {
      SeekDecoder(PlaceInMovie(t, followsSound));
      debt_ = 0;
    } else {
      for (int i = 0; i < skip; ++i) {
        DecodeFrameLooping(nullptr);
      }
    }
    DecodeFrameLooping(target_);
    lastFrame_ = targetFrame;
  } else if (debt_ > 0) {
    // No new frame is due, so this call pays off one owed frame without touching the picture.
    --debt_;
    DecodeFrameLooping(nullptr);
  }
  return lastFrame_;
}

// The cap at lastMovieFrame_ is needed at the end: at 25 frames per second 4000 ms rounds to frame
// 100, while the last of 100 frames is 99.
bool CTheoraMoviePlayer::SeekDecoder(int ms) {
  if (decoding_ == nullptr || ms < 0 || ms > duration_) {
    return false;
  }
  // The frame of the time, the last one at the movie's end.
  return decoding_->SeekToFrame(std::min<std::int64_t>(FrameAt(ms), lastMovieFrame_));
}

void CTheoraMoviePlayer::DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) {
  if (!playerOpen_ || !videoOpen_ || target_ == nullptr) {
    return;
  }
  // Open makes its own picture GDI-backed; a buffer from SetTarget may not be.
  if (!target_->IsGdiBacked()) {
    throw CException_Movie();
  }
  DrawMovieFrame(*target_, target, x, y, width == -1 ? target_->GetWidth() : width,
                 height == -1 ? target_->GetHeight() : height, clip, false);
}

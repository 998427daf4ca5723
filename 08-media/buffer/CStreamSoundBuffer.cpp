/*
 * Plays a long source through a short looping voice used as a ring. Open fills the ring from the
 * source, StartVoice starts the voice and the periodic timer, and each Tick refills the bytes the
 * play cursor has passed. Play, seek and stop first go through Halt, which ends the refills before
 * the source or the ring is touched. Elapsed time is worked out from the bytes written and the
 * play cursor, or from the clock while a muted sound is skipped. Derived classes redirect the
 * refill and follow source moves through the virtual hooks.
 */
#include "08-media/buffer/CStreamSoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "01-platform/Clock.h"
#include "02-base/system/Clock.h"
#include "08-media/SoundError.h"
#include "08-media/buffer/SoundLevels.h"
#include "08-media/source/AudioSource.h"

namespace {
constexpr int kStreamSoundBufferFileId = 10201;
}  // namespace

CStreamSoundBuffer::~CStreamSoundBuffer() {
  Halt();
  ReleaseVoice();
}

const CStreamSoundBuffer::StreamLines& CStreamSoundBuffer::Lines() const {
  static constexpr StreamLines kLines{{kStreamSoundBufferFileId, 843}, 77, 928, 1017, 1032};
  return kLines;
}

// Spins until the flag was 0 and is now 1; the holder frees it by storing 0. It is not recursive:
// a thread taking a flag it already holds would wait for ever.
void CStreamSoundBuffer::TakeFlag(std::atomic<std::uint32_t>& flag) const {
  while (flag.exchange(1) == 1) {
    platform::SleepMs(1);
  }
}

bool CStreamSoundBuffer::Open(CAudioSource* source) {
  if (!BeginOpen(source)) {
    return false;
  }
  // A source at least as long as the ring lets a looping refill get by with one rewind.
  if (length_ < kRingMs) {
    RaiseSoundError(Lines().voice.fileId, Lines().shortSource, 0);
  }
  // At 176400 bytes per second this gives 352800 bytes.
  ringBytes_ = kRingMs * source->GetAvgBytesPerSec() / 1000;
  CreateVoice(ringBytes_, Lines().voice);
  timerId_ = 0;
  ResetPlayState();
  // Must be cleared before the ring is filled, because WriteFromSource writes nothing while a
  // failure is recorded.
  failedLine_ = 0;
  // Only the hook is called, not the source's Rewind, so the source has to arrive at its start.
  // The hook comes before the fill because a sequence's refill needs its first jump.
  OnSourceRewound();
  RestartRing();
  rewound_ = true;
  open_ = true;
  return true;
}

bool CStreamSoundBuffer::Close() {
  Halt();
  ReleaseVoice();
  return true;
}

// Callers make sure no tick is refilling, since cursor, count and voice position are reset in
// separate steps. The fill passes onTimer false, so a failure is raised at once.
void CStreamSoundBuffer::RestartRing() {
  writeCursor_ = 0;
  TakeFlag(snapshotFlag_);
  writtenBytes_ = 0;
  snapshotCursor_ = 0;
  snapshotFlag_ = 0;
  voice_->SetCurrentPosition(0);
  Refill(ringBytes_, false);
}

void CStreamSoundBuffer::RewindSource() {
  source_->Rewind();
  OnSourceRewound();
}

std::uint64_t CStreamSoundBuffer::Refill(std::uint64_t n, bool onTimer) { return RefillPlain(n, onTimer); }

std::uint64_t CStreamSoundBuffer::RefillPlain(std::uint64_t n, bool onTimer) {
  // A zero request is normal here: a sequence asks for 0 bytes when its source already stands on a
  // jump.
  if (n == 0 || n > ringBytes_) {
    return 0;
  }
  const std::int64_t remaining =
      static_cast<std::int64_t>(source_->GetTotalBytes()) - static_cast<std::int64_t>(source_->GetPosition());
  if (remaining < 0) {
    Fail(Lines().pastEnd, static_cast<std::uint32_t>(remaining), onTimer);
    return 0;
  }
  std::uint64_t written = 0;
  const auto left = static_cast<std::uint64_t>(remaining);
  // What follows the source's last byte: its beginning again when looping, otherwise silence, so
  // that the ring never replays old data.
  auto afterEnd = [&](std::uint64_t bytes) {
    if (loop_) {
      RewindSource();
      return WriteFromSource(bytes, onTimer);
    }
    return WriteSilence(bytes);
  };
  if (left == 0) {
    written = afterEnd(n);
  } else if (left >= n) {
    written = WriteFromSource(n, onTimer);
  } else {
    // With 1000 bytes left and 4000 wanted, 1000 come from the source and 3000 from afterEnd. If
    // the first write fails the tail is dropped, as it would land in the wrong place.
    written = WriteFromSource(left, onTimer);
    if (written == left) {
      written += afterEnd(n - left);
    }
  }
  // Count and cursor are published together under the flag. GetElapsed uses this copy because
  // writeCursor_ itself moves earlier, in UnlockAndAdvance, and would not yet match the count.
  TakeFlag(snapshotFlag_);
  writtenBytes_ += written;
  snapshotCursor_ = writeCursor_;
  snapshotFlag_ = 0;
  return written;
}

bool CStreamSoundBuffer::LockAtWriteCursor(std::uint64_t bytes, platform::VoiceLock& lock) {
  const auto cursor = static_cast<std::uint32_t>(writeCursor_.load());
  const auto size = static_cast<std::uint32_t>(bytes);
  platform::SoundResult result = voice_->Lock(cursor, size, 0, lock);
  if (result == platform::kSoundBufferLost) {
    voice_->Restore();
    result = voice_->Lock(cursor, size, 0, lock);
  }
  return !platform::SoundFailed(result);
}

std::uint64_t CStreamSoundBuffer::UnlockAndAdvance(const platform::VoiceLock& lock, std::uint64_t bytes) {
  // Wraps at the ring's end: cursor 350000 plus 10000 in a ring of 352800 gives 7200.
  writeCursor_ = (writeCursor_ + bytes) % ringBytes_;
  voice_->Unlock(lock);
  return bytes;
}

std::uint64_t CStreamSoundBuffer::WriteFromSource(std::uint64_t bytes, bool onTimer) {
  platform::VoiceLock lock;
  if (failedLine_ != 0 || !LockAtWriteCursor(bytes, lock)) {
    return 0;
  }
  const struct {
    std::span<std::uint8_t> part;
    int line;
  } parts[] = {{lock.first, Lines().shortFirstRead}, {lock.second, Lines().shortSecondRead}};
  // The lock has a second part when the range wraps round the ring's end. Both must be filled
  // completely, or the write cursor stays where it was.
  for (const auto& p : parts) {
    if (source_->Read(p.part) < p.part.size()) {
      // Unlocked before Fail, which does not return when it is called off the timer.
      voice_->Unlock(lock);
      Fail(p.line, static_cast<std::uint32_t>(source_->GetReadStatus()), onTimer);
      return 0;
    }
  }
  return UnlockAndAdvance(lock, bytes);
}

std::uint64_t CStreamSoundBuffer::WriteSilence(std::uint64_t bytes) {
  platform::VoiceLock lock;
  if (!LockAtWriteCursor(bytes, lock)) {
    return 0;
  }
  // 8-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed and rest at 0.
  const std::uint8_t silence = source_->GetFormat().bitsPerSample == 8 ? 0x80 : 0;
  std::memset(lock.first.data(), silence, lock.first.size());
  std::memset(lock.second.data(), silence, lock.second.size());
  return UnlockAndAdvance(lock, bytes);
}

void CStreamSoundBuffer::Fail(int line, std::uint32_t systemError, bool onTimer) {
  if (!onTimer) {
    RaiseSoundError(Lines().voice.fileId, line, systemError);
  }
  // The error is stored before the line, because a nonzero line is what tells the main thread that
  // both are ready.
  failedError_ = systemError;
  failedLine_ = line;
}

void CStreamSoundBuffer::RaisePendingFailure() const {
  if (const int line = failedLine_; line != 0) {
    RaiseSoundError(Lines().voice.fileId, line, failedError_);
  }
}

void CStreamSoundBuffer::Tick() {
  // A skipped turn loses nothing: the next tick measures all the space freed since the last write.
  if (!playing_ || refillFlag_.exchange(1) == 1) {
    return;
  }
  std::uint32_t play = 0;
  std::uint32_t write = 0;
  // The recorded failure is tested first, so that GetElapsed, which raises a pending one, is not
  // reached with it on the timer's thread.
  if (failedLine_ != 0 || (!loop_ && EndsByTime() && GetElapsed() >= endTime_)) {
    // The id is exchanged for 0 so that a later Halt does not kill the same timer again.
    platform::GetPeriodicTimers().Kill(timerId_.exchange(0));
    voice_->Stop();
    playing_ = false;
  } else if (!platform::SoundFailed(voice_->GetCurrentPosition(&play, &write))) {
    const std::uint64_t cursor = writeCursor_;
    // Ring 352800, write cursor 340000, play cursor 10000: 12800 + 10000 = 22800 bytes are free.
    // Equal cursors count as a full ring, so refills must come less than one ring length apart.
    const std::uint64_t freed = play >= cursor ? play - cursor : ringBytes_ - cursor + play;
    if (freed > 0) {
      Refill(freed, true);
    }
  }
  refillFlag_ = 0;
}

// May be called repeatedly: without a voice it returns, so the destructor after Close does nothing
// here. Taking the flag after the kill waits out a tick that is already running.
void CStreamSoundBuffer::Halt() {
  if (voice_ == nullptr) {
    return;
  }
  if (const platform::PeriodicTimers::TimerId id = timerId_.exchange(0); id != 0) {
    platform::GetPeriodicTimers().Kill(id);
  }
  TakeFlag(refillFlag_);
  voice_->Stop();
  refillFlag_ = 0;
}

void CStreamSoundBuffer::StartVoice() {
  if (!playing_) {
    return;
  }
  rewound_ = false;
  // Ends an earlier timer, so that a buffer never has two running.
  Halt();
  // Looping is for the ring, whatever loop_ says; the sound's own repetition is made by the
  // refill.
  if (platform::SoundFailed(PlayVoice(platform::kPlayLooping))) {
    return;
  }
  timerId_ = platform::GetPeriodicTimers().Start(kTimerPeriodMs, [this](platform::PeriodicTimers::TimerId) { Tick(); });
  // Without a timer the voice would repeat the same ring contents, so it is stopped.
  if (timerId_ == 0) {
    voice_->Stop();
  }
}

void CStreamSoundBuffer::RewindIfNeeded() {
  // After Open, or a Play that never started the voice, the ring still holds the beginning and the
  // source need not be read again.
  if (rewound_) {
    return;
  }
  RewindSource();
  RestartRing();
  rewound_ = true;
}

bool CStreamSoundBuffer::SeekVoice(std::uint32_t ms) {
  Halt();
  const std::uint32_t length = length_;
  if (ms >= length && !loop_) {
    return false;
  }
  if (loop_) {
    // With a length of 5000, 12000 ms becomes 2000.
    ms %= length;
  }
  const std::uint64_t position = BytesOfMs(ms);
  // The source and the derived class's jump state must both be moved before RestartRing reads from
  // them. The byte count restarts at 0, so GetElapsed adds offset_ for the time before the seek.
  source_->Seek(position);
  OnSourceSeeked(position);
  RestartRing();
  rewound_ = false;
  return true;
}

void CStreamSoundBuffer::PrepareVoiceForPlay() {
  Halt();
  RewindIfNeeded();
}

bool CStreamSoundBuffer::BeginPlayFrom() {
  // PlayFrom has already stored the new offset, so a paused stream stays paused and the next
  // Resume starts there.
  if (paused_) {
    return false;
  }
  Halt();
  rewound_ = false;
  return true;
}

void CStreamSoundBuffer::SetMuteRestart(bool mute) {
  const bool restart = !mute && muted_ && IsSkipMode() && playing_ && !paused_ && voice_ != nullptr && offset_ == 0;
  if (!restart) {
    SetMute(mute);
    return;
  }
  // Played only muted so far: the sound starts from its beginning now.
  muted_ = false;
  // When Play was skipped for the mute, the ring is still rewound and this costs nothing.
  RewindIfNeeded();
  startTime_ = GetTimeMs();
  voice_->SetVolume(volume_);
  StartVoice();
}

bool CStreamSoundBuffer::IsPlaying() const {
  RaisePendingFailure();
  if (voice_ == nullptr || !playing_ || paused_) {
    return false;
  }
  // A sequence does not end by time, so it counts as playing until it is stopped.
  return loop_ || !EndsByTime() || GetElapsed() < endTime_;
}

std::uint32_t CStreamSoundBuffer::GetElapsed() const {
  RaisePendingFailure();
  if (!playing_ || voice_ == nullptr) {
    return 0;
  }
  if (paused_) {
    return offset_;
  }
  if (IsSkippingWhileMuted()) {
    return ClockElapsed();
  }
  TakeFlag(snapshotFlag_);
  const std::uint64_t written = writtenBytes_;
  const std::uint64_t cursor = snapshotCursor_;
  snapshotFlag_ = 0;
  std::uint32_t play = 0;
  std::uint32_t write = 0;
  if (ringBytes_ == 0 || platform::SoundFailed(voice_->GetCurrentPosition(&play, &write))) {
    return 0;
  }
  const auto laps = static_cast<std::int64_t>(written / ringBytes_);
  const auto ring = static_cast<std::int64_t>(ringBytes_);
  // The count gives whole laps and the play cursor the place in a lap. In a ring of 1000 with 2300
  // written (cursor 300), play at 100 means 2100 played; play at 700 is still in the previous lap,
  // so 1700.
  const std::int64_t played = (play < cursor ? laps : laps - 1) * ring + play;
  const std::int64_t elapsed = std::max<std::int64_t>(MsOfBytes(played) + offset_, 0);
  // The silence written after a one-shot also advances the cursor, so the time is held at the end.
  const std::int64_t held = loop_ ? elapsed : std::min<std::int64_t>(elapsed, endTime_);
  return static_cast<std::uint32_t>(std::min<std::int64_t>(held, UINT32_MAX));
}

std::uint32_t CStreamSoundBuffer::GetPosition() const {
  const std::uint32_t length = length_;
  return length != 0 ? GetElapsed() % length : 0;
}

int CStreamSoundBuffer::ReadLevels(std::span<std::uint16_t> left, std::span<std::uint16_t> right) {
  const auto frames = static_cast<std::uint32_t>(std::min(left.size(), right.size()));
  return ReadAmplitudes(frames, left, right, false);
}

int CStreamSoundBuffer::ReadCurrentLevel(std::uint16_t& left, std::uint16_t& right) {
  return ReadAmplitudes(1, std::span<std::uint16_t>(&left, 1), std::span<std::uint16_t>(&right, 1), true);
}

int CStreamSoundBuffer::ReadAmplitudes(std::uint32_t frames, std::span<std::uint16_t> left,
                                       std::span<std::uint16_t> right, bool wholeFrameOnly) {
  if (voice_ == nullptr || source_ == nullptr) {
    return 1;
  }
  // Holds off refills while the ring is locked for reading; a tick in that time skips its turn.
  TakeFlag(refillFlag_);
  int result = 0;
  std::uint32_t play = 0;
  std::uint32_t write = 0;
  platform::VoiceLock lock;
  const platform::WaveFormat& format = source_->GetFormat();
  if (platform::SoundFailed(voice_->GetCurrentPosition(&play, &write))) {
    result = 1;
  } else if (platform::SoundFailed(voice_->Lock(play, frames * format.blockAlign, 0, lock))) {
    result = 2;
  } else {
    // One frame at the cursor is read only when it lies whole before the ring's end.
    const std::span<std::uint8_t> parts[] = {lock.first, wholeFrameOnly ? std::span<std::uint8_t>() : lock.second};
    const std::size_t align = format.blockAlign;
    std::size_t index = 0;
    for (const std::span<std::uint8_t> part : parts) {
      // The align test also prevents an endless loop, since a zero step would never advance.
      for (std::size_t at = 0; align != 0 && at + align <= part.size() && index < frames; at += align) {
        AmplitudeOfFrame(format, part.subspan(at, align), left[index], right[index]);
        ++index;
      }
    }
    voice_->Unlock(lock);
  }
  refillFlag_ = 0;
  return result;
}

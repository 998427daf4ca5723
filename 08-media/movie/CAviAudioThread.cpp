/*
 * Streams the sound of an AVI file through a looping ring voice. Starting or resuming seeks the
 * source, fills most of the ring while no thread runs, then starts the voice and the refill
 * thread. The thread wakes periodically and writes into the space the play cursor has left behind.
 * The playing position is worked out from the bytes written and the play cursor. Stopping and
 * pausing end the thread first, so a seek or the release of the voice never overlaps a refill.
 */
#include "08-media/movie/CAviAudioThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "08-media/source/AviAudioSource.h"

namespace {
// The Windows priority "above normal".
constexpr int kThreadPriorityAboveNormal = 1;
}  // namespace

// The flag is held by reference, so its owner must outlive this object. A change takes effect the
// next time the source runs out of data.
CAviAudioThread::CAviAudioThread(const std::atomic<bool>& loopFlag) : loop_(loopFlag) {}

std::uint32_t CAviAudioThread::GetSampleRate() const {
  return source_ != nullptr ? source_->GetFormat().samplesPerSec : 0;
}

std::uint64_t CAviAudioThread::GetSampleFrames() const {
  return source_ != nullptr && source_->GetBlockAlign() != 0 ? source_->GetTotalBytes() / source_->GetBlockAlign() : 0;
}

std::uint32_t CAviAudioThread::GetLengthMs() const { return source_ != nullptr ? source_->GetLength() : 0; }

CAviAudioThread::~CAviAudioThread() { Close(); }

// Members that mark an open stream are set last: on failure voice_ and source_ stay null, and the
// playing calls answer -1.
int CAviAudioThread::Open(const CPath& path) {
  Close();
  platform::SoundOutput* output = GetSharedSoundOutput();
  if (output == nullptr) {
    return -1;
  }
  auto source = std::make_unique<CAviAudioSource>();
  if (source->Open(path) != 0) {
    return -1;
  }
  const platform::WaveFormat& format = source->GetFormat();
  bytesPerSecond_ = std::uint64_t{format.blockAlign} * format.samplesPerSec;
  // Positions are divided by this rate later, so a format with a zero rate is refused here.
  if (bytesPerSecond_ == 0) {
    return -1;
  }
  const std::uint64_t ring = bytesPerSecond_ * kRingSeconds;
  if (ring > platform::kVoiceBytesMax) {
    return -1;
  }
  ringSize_ = static_cast<std::uint32_t>(ring);
  streamBytes_ = source->GetTotalBytes();
  // The flag sets are tried in order, and the first one the device accepts is kept.
  for (const std::uint32_t flags : kVoiceFlags) {
    platform::VoiceDescription description{flags, ringSize_, format};
    if (!platform::SoundFailed(output->CreateVoice(description, voice_)) && voice_ != nullptr) {
      break;
    }
    voice_.reset();
  }
  if (voice_ == nullptr) {
    return -1;
  }
  source_ = std::move(source);
  // Applies a volume or mute that was set before there was a voice.
  voice_->SetVolume(muted_ ? platform::kVolumeMin : volume_);
  return 0;
}

void CAviAudioThread::Close() {
  StopPlaying();
  // The thread has ended: nothing else touches the voice or the source now.
  voice_.reset();
  source_.reset();
  ringSize_ = 0;
}

// A lock made of one atomic: whoever swaps 0 for 1 holds it, and the others sleep a millisecond
// between tries. It is not recursive; taking it twice on one thread would wait forever.
void CAviAudioThread::TakeCountLock() {
  while (countLock_.exchange(1, std::memory_order_acquire) != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int CAviAudioThread::StartPlaying() { return StartPlayingAt(0); }

int CAviAudioThread::StartPlayingAt(std::int64_t ms) {
  if (voice_ == nullptr) {
    return -1;
  }
  StopPlaying();
  playing_ = true;
  paused_ = false;
  startMs_ = std::max<std::int64_t>(ms, 0);
  RestartAt(startMs_);
  StartPlayback();
  return 0;
}

int CAviAudioThread::StopPlaying() {
  if (voice_ == nullptr) {
    return -1;
  }
  if (playing_) {
    paused_ = false;
    StopPlayback();
    playing_ = false;
  }
  return 0;
}

int CAviAudioThread::PausePlaying() {
  if (voice_ == nullptr) {
    return -1;
  }
  if (playing_ && !paused_) {
    // Must be read before paused_ is set, because GetPosition then returns startMs_, which still
    // holds the old start.
    startMs_ = GetPosition();
    paused_ = true;
    StopPlayback();
  }
  return 0;
}

int CAviAudioThread::ResumePlaying() {
  if (voice_ == nullptr) {
    return -1;
  }
  if (playing_ && paused_) {
    paused_ = false;
    RestartAt(startMs_);
    StartPlayback();
  }
  return 0;
}

int CAviAudioThread::SetVolume(int volume) {
  // Kept even without a voice, so that Open can apply it; the -1 only says that nothing is audible
  // yet.
  volume_ = volume;
  if (voice_ == nullptr) {
    return -1;
  }
  voice_->SetVolume(muted_ ? platform::kVolumeMin : volume);
  return 0;
}

void CAviAudioThread::SetMute(bool mute) {
  muted_ = mute;
  if (voice_ != nullptr) {
    voice_->SetVolume(mute ? platform::kVolumeMin : volume_);
  }
}

int CAviAudioThread::GetVoiceVolume() const {
  std::int32_t volume = platform::kVolumeMin;
  if (voice_ != nullptr) {
    voice_->GetVolume(volume);
  }
  return volume;
}

// Needs a voice and a stopped refill thread, since it resets the cursors and counts without the
// lock.
void CAviAudioThread::RestartAt(std::int64_t ms) {
  voice_->SetCurrentPosition(0);
  bytesWritten_ = 0;
  ringCursor_ = 0;
  recordedCursor_ = 0;
  // Rounds down to a whole frame. At 44100 Hz with 4-byte frames, 1500 ms is 264600 bytes, frame
  // 66150. A start beyond the stream is held to its end.
  const std::uint64_t frame = static_cast<std::uint64_t>(ms) * bytesPerSecond_ / 1000 / source_->GetBlockAlign();
  source_->Seek(std::min(frame * source_->GetBlockAlign(), streamBytes_));
  const std::uint32_t filled = Fill(WholeFrames(ringSize_ / 8 * 7));
  recordedCursor_ = ringCursor_;
  bytesWritten_ += filled;
}

void CAviAudioThread::StartPlayback() {
  // A lost buffer is restored and played once more; if that fails too, no refill thread is
  // started.
  if (voice_->Play(platform::kPlayLooping) == platform::kSoundBufferLost) {
    voice_->Restore();
    if (platform::SoundFailed(voice_->Play(platform::kPlayLooping))) {
      return;
    }
  }
  if (!IsRunning()) {
    CThread::Start(kThreadPriorityAboveNormal);
  }
}

void CAviAudioThread::StopPlayback() {
  // Once the thread has ended no refill can overlap what follows (a restart, the release of the voice).
  if (IsRunning()) {
    CThread::Stop();
  }
  voice_->Stop();
}

void CAviAudioThread::Run() {
  while (ShouldContinue()) {
    Refill();
    std::this_thread::sleep_for(std::chrono::milliseconds(kRefillPeriodMs));
  }
}

void CAviAudioThread::Refill() {
  std::uint32_t play = 0;
  if (voice_ == nullptr || platform::SoundFailed(voice_->GetCurrentPosition(&play, nullptr))) {
    return;
  }
  // The free space runs from the write cursor up to the play cursor, round the end if need be. In
  // a ring of 1000, write 875 and play 100 give 225; write 100 and play 300 give 200. Equal
  // cursors count as a full ring.
  const std::uint32_t space = WholeFrames(ringCursor_ <= play ? play - ringCursor_ : ringSize_ - ringCursor_ + play);
  if (space == 0) {
    return;
  }
  const std::uint32_t written = Fill(space);
  TakeCountLock();
  // Both values change under one lock, so GetPosition never pairs a new count with an old cursor.
  // It reads this copy because ringCursor_ itself moves during the write, outside the lock.
  recordedCursor_ = ringCursor_;
  bytesWritten_ += written;
  ReleaseCountLock();
}

std::uint32_t CAviAudioThread::WholeFrames(std::uint32_t bytes) const {
  // The source delivers whole sample frames only: every write keeps the ring cursor on a frame.
  const std::uint32_t align = source_->GetFormat().blockAlign;
  return align > 1 ? bytes / align * align : bytes;
}

std::uint32_t CAviAudioThread::Fill(std::uint32_t bytes) {
  // The end of the sound is the source's own end (ReadPcm): a start or resume in the middle of the stream ends
  // where the stream does, not after a whole stream's worth of bytes.
  WriteData(bytes);
  return bytes;
}

void CAviAudioThread::WriteData(std::uint32_t bytes) {
  platform::VoiceLock lock;
  if (platform::SoundFailed(voice_->Lock(ringCursor_, bytes, 0, lock))) {
    voice_->Restore();
    if (platform::SoundFailed(voice_->Lock(ringCursor_, bytes, 0, lock))) {
      return;
    }
  }
  ReadPcm(lock.first);
  ReadPcm(lock.second);
  // Wraps at the end of the ring: in a ring of 1000, cursor 900 with parts of 100 and 125 moves to
  // 125.
  ringCursor_ =
      static_cast<std::uint32_t>((std::uint64_t{ringCursor_} + lock.first.size() + lock.second.size()) % ringSize_);
  voice_->Unlock(lock);
}

// Fills the whole span, repeating short reads and padding the rest with silence. Without the
// padding the looping voice would play old ring contents again after the end.
void CAviAudioThread::ReadPcm(std::span<std::uint8_t> destination) {
  std::size_t done = 0;
  bool rewound = false;
  while (done < destination.size()) {
    const std::size_t n = source_->Read(destination.subspan(done));
    done += n;
    if (n > 0) {
      rewound = false;
      continue;
    }
    // At the end: a looping sound goes on from its first byte (once per empty read, so an empty stream cannot spin).
    if (!loop_.load(std::memory_order_relaxed) || rewound) {
      break;
    }
    source_->Rewind();
    rewound = true;
  }
  FillSilence(destination.subspan(done));
}

void CAviAudioThread::FillSilence(std::span<std::uint8_t> destination) const {
  // 8-bit PCM is unsigned, so its silence is the midpoint 0x80 rather than zero.
  const bool eightBit = source_ != nullptr && source_->GetFormat().bitsPerSample == 8;
  std::memset(destination.data(), eightBit ? 0x80 : 0, destination.size());
}

std::int64_t CAviAudioThread::GetPosition() {
  if (voice_ == nullptr) {
    return 0;
  }
  if (paused_) {
    return startMs_;
  }
  TakeCountLock();
  const std::uint64_t written = bytesWritten_;
  const std::uint32_t recorded = recordedCursor_;
  ReleaseCountLock();
  std::uint32_t play = 0;
  std::int64_t played = 0;
  if (!platform::SoundFailed(voice_->GetCurrentPosition(&play, nullptr))) {
    const std::int64_t laps = static_cast<std::int64_t>(written / ringSize_);
    // A play cursor below the recorded write cursor is in the newest lap, otherwise in the one
    // before. With a ring of 1000, 2300 written and the cursor at 300, play 200 means 2200 bytes
    // played and play 800 means 1800.
    played = play < recorded ? laps * ringSize_ + play : (laps - 1) * ringSize_ + play;
  }
  const std::int64_t bps = static_cast<std::int64_t>(bytesPerSecond_);
  // The start offset is added in bytes before converting to milliseconds. Nothing wraps the result
  // at the stream's length, so it keeps growing through loops and trailing silence.
  const std::int64_t position = (played + startMs_ * bps / 1000) * 1000 / bps;
  return std::max<std::int64_t>(position, 0);
}

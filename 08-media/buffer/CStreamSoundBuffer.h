#pragma once

#include <atomic>
#include <cstdint>

#include "01-platform/PeriodicTimers.h"
#include "08-media/buffer/CVoiceSoundBuffer.h"

// A long sound played through a 2000 ms ring that a periodic timer refills every 100 ms from the source, on the
// timer's thread. The refill flag is the one lock between that thread and the main thread: a tick that finds it
// taken skips its turn; the main thread takes it (spinning with 1 ms sleeps) after killing the timer, so that once
// the buffer is halted no refill runs or starts. The count of bytes written, which elapsed time is read from,
// has a spin flag of its own.
//
// A refill that fails on the timer thread cannot show its box there: the tick stops the buffer and the failure is
// raised on the main thread when the buffer is next asked whether it plays or how far it is.
class CStreamSoundBuffer : public CVoiceSoundBuffer {
 public:
  static constexpr std::uint32_t kRingMs = 2000;
  static constexpr std::uint32_t kTimerPeriodMs = 100;

  CStreamSoundBuffer() = default;
  ~CStreamSoundBuffer() override;

  bool Open(CAudioSource* source) override;
  bool Close() override;
  void SetMuteRestart(bool mute) override;
  bool IsRewound() const override { return rewound_; }
  bool IsPlaying() const override;
  std::uint32_t GetPosition() const override;
  std::uint32_t GetElapsed() const override;
  int ReadLevels(std::span<std::uint16_t> left, std::span<std::uint16_t> right) override;
  int ReadCurrentLevel(std::uint16_t& left, std::uint16_t& right) override;

  // One timer period: ends a sound that is over, refills what the play cursor has freed.
  void Tick();

 protected:
  // The source codes of the failures.
  struct StreamLines {
    FailureLines voice;
    int shortSource;
    int pastEnd;
    int shortFirstRead;
    int shortSecondRead;
  };

  virtual const StreamLines& Lines() const;
  // Whether the tick ends the sound once its time is over (a sequence plays until stopped).
  virtual bool EndsByTime() const { return true; }
  // The source went back to its start (Open, rewinds, loops).
  virtual void OnSourceRewound() {}
  // The source was moved to a byte position by a seek.
  virtual void OnSourceSeeked(std::uint64_t /*position*/) {}
  // Writes n bytes into the ring at the write cursor; the bytes written.
  virtual std::uint64_t Refill(std::uint64_t n, bool onTimer);
  // Refill without jumps: the source's bytes, then silence or the source again from its start.
  std::uint64_t RefillPlain(std::uint64_t n, bool onTimer);
  void RewindSource();

 private:
  void HaltVoice() override { Halt(); }
  void StartVoice() override;
  bool SeekVoice(std::uint32_t ms) override;
  void StopVoice() override { Halt(); }
  void PrepareVoiceForPlay() override;
  bool BeginPlayFrom() override;
  void OnResume() override { rewound_ = false; }

  void Halt();
  void RewindIfNeeded();
  // Empties the ring's bookkeeping and fills it from the source's present position.
  void RestartRing();
  // Locks bytes at the write cursor (restoring a lost voice once); false when the lock fails.
  bool LockAtWriteCursor(std::uint64_t bytes, platform::VoiceLock& lock);
  // Moves the write cursor past bytes written into the lock and unlocks it; bytes.
  std::uint64_t UnlockAndAdvance(const platform::VoiceLock& lock, std::uint64_t bytes);
  std::uint64_t WriteFromSource(std::uint64_t bytes, bool onTimer);
  std::uint64_t WriteSilence(std::uint64_t bytes);
  // A failure of a refill: raised at once on the main thread, kept for it on the timer thread.
  void Fail(int line, std::uint32_t systemError, bool onTimer);
  void RaisePendingFailure() const;
  void TakeFlag(std::atomic<std::uint32_t>& flag) const;
  int ReadAmplitudes(std::uint32_t frames, std::span<std::uint16_t> left, std::span<std::uint16_t> right,
                     bool wholeFrameOnly);

  std::uint64_t ringBytes_ = 0;
  std::atomic<platform::PeriodicTimers::TimerId> timerId_{0};
  std::atomic<std::uint32_t> refillFlag_{0};
  std::atomic<std::uint64_t> writeCursor_{0};
  std::uint64_t writtenBytes_ = 0;
  std::uint64_t snapshotCursor_ = 0;
  mutable std::atomic<std::uint32_t> snapshotFlag_{0};
  std::atomic<bool> rewound_{false};
  std::atomic<int> failedLine_{0};
  std::atomic<std::uint32_t> failedError_{0};
};

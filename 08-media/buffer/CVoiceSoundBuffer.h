#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "08-media/buffer/CSoundBuffer.h"

class CAudioSource;

// The state and play logic that the static and the streaming buffers share; they differ in how their voice is
// stopped, started and positioned (the hooks below) and in how elapsed time and the end are read.
//
// While the clock rules, elapsed = now - start time. Offset is the elapsed time at the last pause, resync or
// PlayFrom; end time is when a sound that does not loop ends (its length, or the end of the current repetition
// after looping was switched off). The fields a streaming buffer's timer thread reads are atomics.
class CVoiceSoundBuffer : public CSoundBuffer {
 public:
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void SetMute(bool mute) override;
  void SetMuteRestart(bool mute) override { SetMute(mute); }
  void PlayFrom(std::uint32_t ms) override;
  platform::SoundResult SetVolume(std::int32_t volume) override;
  platform::SoundResult SetPan(std::int32_t pan) override;
  platform::SoundResult SetFrequency(std::uint32_t frequency) override;
  int SetLoop(bool loop) override;
  int SetSkipWhenMuted(bool skip) override;
  bool IsOpen() const override { return open_; }
  bool IsRewound() const override { return false; }
  bool IsPaused() const override { return playing_ && paused_; }
  bool IsMuted() const override { return muted_; }
  bool IsLoop() const override { return loop_; }
  bool IsSkippingWhileMuted() const override { return muted_ && IsSkipMode(); }
  bool GetSkipWhenMuted() const override { return skipWhenMuted_; }
  std::int32_t GetVolume() const override { return voice_ != nullptr ? volume_ : 0; }
  std::int32_t GetPan() const override;
  std::uint32_t GetFrequency() const override;
  std::uint32_t GetLength() const override { return length_; }
  int ReadLevels(std::span<std::uint16_t>, std::span<std::uint16_t>) override { return 1; }
  int ReadCurrentLevel(std::uint16_t&, std::uint16_t&) override { return 1; }

  // Skip when muted on, the frequency the file's own and no sequence.
  bool IsSkipMode() const { return skipWhenMuted_ && !frequencyChanged_ && !HasSequence(); }

 protected:
  // The source codes of the failures that differ between the kinds.
  struct FailureLines {
    int fileId;
    int createVoice;
  };

  CVoiceSoundBuffer();

  // Stops the voice where it is (a stream also ends its refills).
  virtual void HaltVoice() = 0;
  // Sets the voice going: once or looping (static), or the ring with its refills (stream).
  virtual void StartVoice() = 0;
  // Places the voice at p ms of the sound; false when p lies past the end of a sound that does not loop.
  virtual bool SeekVoice(std::uint32_t ms) = 0;
  // The stop of Stop: the voice back at its start (static) or halted (stream).
  virtual void StopVoice() = 0;
  // Before Play starts the voice.
  virtual void PrepareVoiceForPlay() = 0;
  // PlayFrom after the clock was set: false when nothing more is to happen.
  virtual bool BeginPlayFrom() = 0;
  virtual void OnResume() {}
  // The static buffer follows its voice's own state when looping changes.
  virtual void OnLoopChanged(bool /*loop*/) {}
  virtual bool HasSequence() const { return false; }

  // The start of every Open: closes what is open; false without a device or a source, else takes the source and
  // its length.
  bool BeginOpen(CAudioSource* source);
  // The voice for bytes of the source's format, trying fewer controls while controls are refused; any other
  // failure ends the program with the "Sound Error" box.
  void CreateVoice(std::uint64_t bytes, const FailureLines& lines);
  // ms -> bytes rounded down to a whole frame, and bytes -> ms (negative byte counts give negative times).
  std::uint64_t BytesOfMs(std::uint64_t ms) const;
  std::int64_t MsOfBytes(std::int64_t bytes) const;
  // Plays the voice from its cursor, restoring it once when it was lost.
  platform::SoundResult PlayVoice(std::uint32_t flags);
  // Volume, then resync, as the mute state asks (Resume and PlayFrom).
  void StartAtOffset();
  // Puts the voice at the offset's place and starts it; stops the buffer when that lies past the end.
  void Resync();
  // Elapsed time of the clock, held at the end time unless looping.
  std::uint32_t ClockElapsed() const;
  // Clears what Open clears.
  void ResetPlayState();
  // Drops the voice and closes.
  void ReleaseVoice();
  static std::uint32_t Now();

  platform::SoundOutput* output_ = nullptr;
  std::unique_ptr<platform::SoundVoice> voice_;
  CAudioSource* source_ = nullptr;
  std::atomic<std::uint32_t> length_{0};
  std::atomic<bool> open_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> muted_{false};
  std::atomic<bool> loop_{false};
  std::atomic<bool> skipWhenMuted_{true};
  std::atomic<bool> frequencyChanged_{false};
  std::atomic<std::uint32_t> startTime_{0};
  std::atomic<std::uint32_t> offset_{0};
  std::atomic<std::uint32_t> endTime_{0};
  std::int32_t volume_ = 0;

 private:
  // After a change of the skip-when-muted setting or the frequency: a playing, muted buffer moves between
  // skipping and playing silently.
  void OnSkipModeChanged(bool wasSkipMode, std::uint32_t elapsedBefore);
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "01-platform/SoundOutput.h"
#include "02-base/path/CPath.h"
#include "02-base/system/CThread.h"
#include "08-media/device/SoundDevice.h"

class CAviAudioSource;

// Plays a movie file's sound track and gives the movie its clock: the first audio stream, decoded to PCM, streams
// into a looping voice of about five seconds that serves as a ring; a thread of its own refills the ring every
// 100 ms, and the playing position follows from the bytes written and the voice's play cursor. The owner's loop
// flag decides what follows the last byte of the sound: its first byte again, or silence.
class CAviAudioThread final : public CThread {
 public:
  // The voice capabilities tried in turn.
  static constexpr std::uint32_t kVoiceFlags[3] = {0x10180, 0x10080, 0x10000};
  static constexpr std::uint32_t kRingSeconds = 5;
  static constexpr std::uint32_t kRefillPeriodMs = 100;

  // The owner's loop flag, read by the thread at every refill.
  explicit CAviAudioThread(const std::atomic<bool>& loopFlag);
  ~CAviAudioThread() override;

  // 0, or -1 when there is no sound output, no audio stream, no PCM form of it or no voice: the movie is silent.
  int Open(const CPath& path);
  void Close();
  // All return 0, or -1 without a stream or a voice.
  int StartPlaying();
  // Starts at ms into the sound (StartPlaying is StartPlayingAt (0)).
  int StartPlayingAt(std::int64_t ms);
  int StopPlaying();
  int PausePlaying();
  int ResumePlaying();
  int SetVolume(int volume);
  void SetMute(bool mute);
  bool HasVoice() const { return voice_ != nullptr; }
  // The voice's volume; -10000 without a voice.
  int GetVoiceVolume() const;
  // Milliseconds played since the start, across repetitions; 0 without a voice.
  std::int64_t GetPosition();
  bool IsPlaying() const { return playing_; }
  // The opened stream: its rate in sample frames per second, its length in frames and in ms.
  std::uint32_t GetSampleRate() const;
  std::uint64_t GetSampleFrames() const;
  std::uint32_t GetLengthMs() const;
  bool IsPaused() const { return paused_; }

  // One refill of the ring from the play cursor on (what the thread does every 100 ms).
  void Refill();

 protected:
  void Run() override;

 private:
  void RestartAt(std::int64_t ms);
  void StartPlayback();
  void StopPlayback();
  std::uint32_t WholeFrames(std::uint32_t bytes) const;
  std::uint32_t Fill(std::uint32_t bytes);
  void WriteData(std::uint32_t bytes);
  // Exactly the destination's size: the sound's bytes, then (past its end) its start again when looping, else
  // silence.
  void ReadPcm(std::span<std::uint8_t> destination);
  void FillSilence(std::span<std::uint8_t> destination) const;
  void TakeCountLock();
  void ReleaseCountLock() { countLock_.store(0, std::memory_order_release); }

  const std::atomic<bool>& loop_;
  CSoundUser user_;
  std::unique_ptr<CAviAudioSource> source_;
  std::unique_ptr<platform::SoundVoice> voice_;
  std::uint32_t ringSize_ = 0;
  std::uint32_t ringCursor_ = 0;
  std::uint32_t recordedCursor_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::uint64_t streamBytes_ = 0;
  std::uint64_t bytesPerSecond_ = 0;
  std::int64_t startMs_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool muted_ = false;
  int volume_ = 0;
  std::atomic<int> countLock_{0};
};

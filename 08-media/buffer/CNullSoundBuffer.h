/*
 * Answers the whole sound buffer interface without a voice or a source, so a caller can drive an
 * unloaded sound like a loaded one. Open fails, and the state queries give false or zero whatever
 * was set before.
 */
#pragma once

#include "08-media/buffer/CSoundBuffer.h"

// The buffer of a sound that is not loaded: does nothing and plays nothing.
class CNullSoundBuffer final : public CSoundBuffer {
 public:
  bool Open(CAudioSource*) override { return false; }
  bool Close() override { return false; }
  void Play() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  void SetMute(bool) override {}
  void SetMuteRestart(bool) override {}
  void PlayFrom(std::uint32_t) override {}
  // The same 1 that a voice buffer returns from this setter while it has no voice.
  platform::SoundResult SetVolume(std::int32_t) override { return 1; }
  platform::SoundResult SetPan(std::int32_t) override { return 1; }
  platform::SoundResult SetFrequency(std::uint32_t) override { return 1; }
  // Differs from the voice buffers, whose SetLoop returns 0 even before Open.
  int SetLoop(bool) override { return 1; }
  int SetSkipWhenMuted(bool) override { return 1; }
  bool IsOpen() const override { return false; }
  bool IsRewound() const override { return false; }
  bool IsPaused() const override { return false; }
  bool IsMuted() const override { return false; }
  bool IsPlaying() const override { return false; }
  bool IsLoop() const override { return false; }
  bool IsSkippingWhileMuted() const override { return false; }
  bool GetSkipWhenMuted() const override { return false; }
  std::int32_t GetVolume() const override { return 0; }
  std::int32_t GetPan() const override { return 0; }
  std::uint32_t GetFrequency() const override { return 0; }
  std::uint32_t GetLength() const override { return 0; }
  std::uint32_t GetPosition() const override { return 0; }
  std::uint32_t GetElapsed() const override { return 0; }
  // The interface's code for an unreadable play cursor; the arrays keep their old contents.
  int ReadLevels(std::span<std::uint16_t>, std::span<std::uint16_t>) override { return 1; }
  int ReadCurrentLevel(std::uint16_t&, std::uint16_t&) override { return 1; }
};

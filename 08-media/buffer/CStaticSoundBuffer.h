#pragma once

#include "08-media/buffer/CVoiceSoundBuffer.h"

// A short sound decoded whole into one voice at Open. It plays once or in a loop on the voice itself; a sound the
// voice has played to its end stays in the playing state (IsPlaying false) until it is stopped.
class CStaticSoundBuffer final : public CVoiceSoundBuffer {
 public:
  CStaticSoundBuffer() = default;
  ~CStaticSoundBuffer() override;

  bool Open(CAudioSource* source) override;
  bool Close() override;
  bool IsPlaying() const override;
  std::uint32_t GetPosition() const override;
  std::uint32_t GetElapsed() const override;

 private:
  void HaltVoice() override;
  void StartVoice() override;
  bool SeekVoice(std::uint32_t ms) override;
  void StopVoice() override;
  void PrepareVoiceForPlay() override;
  bool BeginPlayFrom() override;
  void OnLoopChanged(bool loop) override;

  bool IsVoicePlaying() const;
};

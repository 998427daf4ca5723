#pragma once

#include <atomic>
#include <memory>

#include "08-media/buffer/CStreamSoundBuffer.h"
#include "08-media/sequence/SoundSequence.h"

// A stream that follows the jumps of a sound sequence: when the refill reaches a jump's from frame it goes on at
// its to frame. It plays until stopped (after the data, silence when nothing loops) and never skips while muted.
class CSequenceSoundBuffer final : public CStreamSoundBuffer {
 public:
  explicit CSequenceSoundBuffer(std::unique_ptr<CSoundSequence> sequence);
  ~CSequenceSoundBuffer() override;

  bool Close() override;
  bool IsPlaying() const override;

 private:
  const StreamLines& Lines() const override;
  bool EndsByTime() const override { return false; }
  bool HasSequence() const override { return sequence_ != nullptr; }
  void OnSourceRewound() override;
  void OnSourceSeeked(std::uint64_t position) override;
  std::uint64_t Refill(std::uint64_t n, bool onTimer) override;

  const CSoundJump* FindJump(std::uint64_t frame) const;

  std::unique_ptr<CSoundSequence> sequence_;
  std::atomic<const CSoundJump*> currentJump_{nullptr};
};

#pragma once

#include <memory>

#include "01-platform/AudioDecoder.h"
#include "08-media/source/AudioSource.h"

// The first audio stream of an AVI file, decoded to PCM (compressed sound is decoded, never passed on as PCM). Plain
// PCM keeps 8 bits when the stream says fewer than 12, otherwise 16; decoded sound is 16-bit. AVI sounds are read
// from disk only, never from a pack.
class CAviAudioSource : public CAudioSource {
 public:
  enum : int {
    kCannotOpen = 600,
    kNoAudioStream = 601,
    kBadFormat = 602,  // the stream's format cannot be read or decoded
    kNoMemory = 603,
  };

  CAviAudioSource();
  ~CAviAudioSource() override;

  int Open(const CPath& path) override;
  bool Rewind() override;
  // 0 on a read failure (read status -1).
  std::size_t Read(std::span<std::uint8_t> destination) override;
  // To the sample at the byte's time.
  void Seek(std::uint64_t position) override;

  // The next sample frame Read delivers.
  std::uint64_t GetCurrentSample() const { return currentSample_; }

 private:
  std::unique_ptr<platform::AudioDecoder> decoder_;
  std::uint64_t currentSample_ = 0;
};

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace platform {

// The first audio stream of a media file (AVI, and whatever else the decoding library reads) decoded to PCM, read
// in order and sought by sample frame. Files are opened from disk by their engine path, never from a pack.

struct AudioStreamFacts {
  int channels = 0;
  std::uint32_t samplesPerSec = 0;
  // The bits per sample the stream declares (0 when it names none).
  int storedBitsPerSample = 0;
  // The stream holds plain integer PCM (what a Windows PCM wave format describes), not a compressed or float code.
  bool plainPcm = false;
  // Length in sample frames from the file's headers (0 when they do not say).
  std::uint64_t totalFrames = 0;
};

enum class AudioDecoderError { kNone, kCannotOpen, kNoAudioStream, kUnsupported, kNoMemory };

class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;
  virtual const AudioStreamFacts& Facts() const = 0;
  // The PCM that Read delivers: 8 (unsigned) or 16 (signed little-endian) bits, interleaved, the stream's own
  // channels and rate. Chosen before the first Read; false for another width.
  virtual bool SetOutputBits(int bitsPerSample) = 0;
  // Whole frames from the current frame into the destination: the byte count, 0 at the end of the stream, -1 when
  // the stream cannot be read on. Damaged packets are skipped.
  virtual std::int64_t Read(std::span<std::uint8_t> destination) = 0;
  // The next Read starts at the frame (or at the end when the stream is shorter). False when the file cannot be
  // positioned at all.
  virtual bool Seek(std::uint64_t frame) = 0;
};

// Null with the reason when the file cannot be opened, has no audio stream or no decoder for it.
std::unique_ptr<AudioDecoder> OpenAudioDecoder(std::string_view enginePath, AudioDecoderError& error);

}  // namespace platform

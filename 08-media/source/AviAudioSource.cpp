/*
 * Turns the audio stream of an AVI file into PCM bytes through the platform's decoder. Open
 * settles the output format and hands it to the base class, whose block align and byte rate Read
 * and Seek then use for their arithmetic. Two cursors move along together: a byte position for
 * callers and a sample frame for the decoder.
 */
#include "08-media/source/AviAudioSource.h"

#include <algorithm>

CAviAudioSource::CAviAudioSource() = default;

CAviAudioSource::~CAviAudioSource() = default;

int CAviAudioSource::Open(const CPath& path) {
  path_ = path;
  // Dropped first, so after a failed open Read gives 0 bytes and Seek does nothing.
  decoder_.reset();
  platform::AudioDecoderError error = platform::AudioDecoderError::kNone;
  std::unique_ptr<platform::AudioDecoder> decoder = platform::OpenAudioDecoder(path.GetFullPath(), error);
  switch (error) {
    case platform::AudioDecoderError::kNone:
      break;
    case platform::AudioDecoderError::kCannotOpen:
      return kCannotOpen;
    case platform::AudioDecoderError::kNoAudioStream:
      return kNoAudioStream;
    case platform::AudioDecoderError::kNoMemory:
      return kNoMemory;
    case platform::AudioDecoderError::kUnsupported:
      return kBadFormat;
  }
  const platform::AudioStreamFacts& facts = decoder->Facts();
  // At 16 bits, 255 channels make a block of 510 bytes, well inside the 16-bit field.
  if (facts.channels > 255) {
    return kBadFormat;
  }
  const int bits = facts.plainPcm && facts.storedBitsPerSample < 12 ? 8 : 16;
  if (!decoder->SetOutputBits(bits)) {
    return kBadFormat;
  }
  platform::WaveFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = static_cast<std::uint16_t>(facts.channels);
  format.samplesPerSec = facts.samplesPerSec;
  format.bitsPerSample = static_cast<std::uint16_t>(bits);
  format.blockAlign = static_cast<std::uint16_t>(facts.channels * bits / 8);
  format.avgBytesPerSec = format.blockAlign * facts.samplesPerSec;
  format.extraSize = 0;
  decoder_ = std::move(decoder);
  // The frame count is capped before multiplying, so the byte total cannot wrap.
  SetFormat(format, std::min<std::uint64_t>(facts.totalFrames, UINT64_MAX / format.blockAlign) * format.blockAlign);
  currentSample_ = 0;
  position_ = 0;
  return 0;
}

bool CAviAudioSource::Rewind() {
  if (decoder_ != nullptr) {
    decoder_->Seek(0);
  }
  currentSample_ = 0;
  position_ = 0;
  return true;
}

std::size_t CAviAudioSource::Read(std::span<std::uint8_t> destination) {
  if (decoder_ == nullptr || GetBlockAlign() == 0) {
    return 0;
  }
  const std::int64_t read = decoder_->Read(destination);
  // A failure moves neither cursor.
  if (read < 0) {
    readStatus_ = -1;
    return 0;
  }
  currentSample_ += static_cast<std::uint64_t>(read) / GetBlockAlign();
  position_ += static_cast<std::uint64_t>(read);
  return static_cast<std::size_t>(read);
}

void CAviAudioSource::Seek(std::uint64_t position) {
  if (decoder_ == nullptr || GetAvgBytesPerSec() == 0) {
    return;
  }
  // The sample at the byte's time in whole milliseconds, as the stream's time lookup gives it.
  const std::uint64_t ms =
      position / GetAvgBytesPerSec() * 1000 + position % GetAvgBytesPerSec() * 1000 / GetAvgBytesPerSec();
  const std::uint64_t rate = GetFormat().samplesPerSec;
  // Whole seconds and the rest are scaled apart to keep the products small. At 44100 Hz, 16-bit
  // stereo, byte 100000 gives 566 ms and so sample 24960.
  currentSample_ = ms / 1000 * rate + ms % 1000 * rate / 1000;
  decoder_->Seek(currentSample_);
  position_ = position;
}

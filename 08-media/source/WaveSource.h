#pragma once

#include <cstdint>

#include "02-base/fs/CFile.h"
#include "08-media/source/AudioSource.h"

// A RIFF WAVE file, read from disk or its folder's pack. The "fmt " record is taken as the file gives it (no format
// tag is tested, nothing is converted); the PCM is the "data" chunk.
class CWaveSource : public CAudioSource {
 public:
  // Open codes.
  enum : int {
    kCannotOpen = 200,
    kNoRiffId = 201,  // the file ends before the "RIFF" word
    kNotRiff = 202,
    kNoRiffSize = 203,
    kNoFormType = 204,
    kNotWave = 205,
    kNoFormatChunk = 206,  // the file ends before a "fmt " chunk
    kNoFormatSize = 207,
    kNoDataChunk = 208,  // the file ends before a "data" chunk
    kNoDataSize = 209,
  };

  // A data chunk that claims more bytes than the file holds is cut to what it holds.
  int Open(const CPath& path) override;
  bool Rewind() override;
  // Never reads past the data chunk.
  std::size_t Read(std::span<std::uint8_t> destination) override;
  void Seek(std::uint64_t position) override;

  // Offset of the first data byte from the start of the file.
  std::uint64_t GetDataOffset() const { return dataOffset_; }

 private:
  CFile file_;
  std::uint64_t dataOffset_ = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "01-platform/SoundOutput.h"
#include "02-base/path/CPath.h"

// One sound file as a stream of PCM bytes with a known format, size and length, that can rewind and seek. A
// source is used by one buffer at a time (the streaming timer thread reads it only while the buffer's refill flag
// is held), so it has no lock of its own.
class CAudioSource {
 public:
  CAudioSource() = default;
  virtual ~CAudioSource();
  CAudioSource(const CAudioSource&) = delete;
  CAudioSource& operator=(const CAudioSource&) = delete;

  // 0, or the kind's error code. Every kind stores the path first.
  virtual int Open(const CPath& path) = 0;
  // Back to the first byte; true.
  virtual bool Rewind() = 0;
  // Up to the destination's size from the position on; the bytes read.
  virtual std::size_t Read(std::span<std::uint8_t> destination) = 0;
  // Moves to a byte position of the PCM data.
  virtual void Seek(std::uint64_t position) = 0;

  // 0, or the decoder's last failure (the system error of a short read).
  int GetReadStatus() const { return readStatus_; }
  const CPath& GetPath() const { return path_; }
  // The PCM format handed to the sound device.
  const platform::WaveFormat& GetFormat() const { return format_; }
  // Milliseconds: total bytes x 1000 / average bytes per second (0 for a format without a rate).
  std::uint32_t GetLength() const { return length_; }
  std::uint64_t GetBlockAlign() const { return blockAlign_; }
  std::uint64_t GetAvgBytesPerSec() const { return avgBytesPerSec_; }
  std::uint64_t GetTotalBytes() const { return totalBytes_; }
  // Byte offset of the next byte Read returns.
  std::uint64_t GetPosition() const { return position_; }

 protected:
  // Takes the format and the size of the data; block align, rate and length follow from them.
  void SetFormat(const platform::WaveFormat& format, std::uint64_t totalBytes);

  int readStatus_ = 0;
  CPath path_;
  std::uint64_t position_ = 0;

 private:
  platform::WaveFormat format_;
  std::uint32_t length_ = 0;
  std::uint64_t blockAlign_ = 0;
  std::uint64_t avgBytesPerSec_ = 0;
  std::uint64_t totalBytes_ = 0;
};

#include "08-media/source/AudioSource.h"

#include <algorithm>
#include <cstdint>

CAudioSource::~CAudioSource() = default;

void CAudioSource::SetFormat(const platform::WaveFormat& format, std::uint64_t totalBytes) {
  format_ = format;
  blockAlign_ = format.blockAlign;
  avgBytesPerSec_ = format.avgBytesPerSec;
  totalBytes_ = totalBytes;
  // total x 1000 / rate in whole milliseconds; a length beyond the 32-bit clock is held at its end.
  if (avgBytesPerSec_ == 0) {
    length_ = 0;
  } else if (totalBytes / avgBytesPerSec_ > UINT32_MAX / 1000) {
    length_ = UINT32_MAX;
  } else {
    const std::uint64_t ms =
        totalBytes / avgBytesPerSec_ * 1000 + totalBytes % avgBytesPerSec_ * 1000 / avgBytesPerSec_;
    length_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, UINT32_MAX));
  }
}

#pragma once

#include <cstdint>
#include <memory>

#include "03-image/core/PixelBuffer.h"

// A 64 x 64 picture of scrambled colours (seeded), with an alpha ramp when alpha is set.
inline std::unique_ptr<CPixelBuffer> BenchPicture(bool alpha, std::uint32_t seed) {
  auto picture = std::make_unique<CPixelBuffer>();
  picture->Create(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint32_t v = static_cast<std::uint32_t>(x * 73 + y * 151) + seed * 977u;
      v ^= v >> 7;
      v *= 0x2C1B3C6Du;
      const std::uint32_t a = alpha ? static_cast<std::uint32_t>((x + y) * 2) : 255u;
      picture->Row(y)[x] = (v & 0x00FFFFFFu) | (a << 24);
    }
  }
  picture->SetHasAlpha(alpha);
  return picture;
}

#pragma once

#include <cstdint>

namespace kernels {

// What a pixel operation may need besides the two pixels; set once per kernel call.
struct OpParams {
  int opacity = 255;       // 0..255
  int shift = 0;           // 0..8, the shift of the shifting fills
  std::uint32_t low = 0;   // per-channel constants packed B, G, R like a pixel (the Overlay fills' L, the tint)
  std::uint32_t high = 0;  // (the Overlay fills' H)
};

}  // namespace kernels

#pragma once

// What the pixel-kernel benchmarks share: the test picture, the choice of kernel implementation per run, and
// pixman's view of a pixel buffer.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <random>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelImplementation.h"

namespace kernel_bench {

// A picture like a sprite sheet: opaque areas, transparent areas and soft edges.
inline CPixelBuffer Picture(int w, int h, unsigned seed) {
  CPixelBuffer b;
  b.Create(w, h);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int band = (x / 40 + y / 30) % 4;
      const std::uint32_t alpha = band == 0 ? 0 : band == 1 ? 255 : static_cast<std::uint32_t>(random() & 0xFF);
      b.Row(y)[x] = (alpha << 24) | (static_cast<std::uint32_t>(random()) & 0x00FFFFFFu);
    }
  }
  return b;
}

// The implementation a run asks for by its argument (0 scalar, 1 SSE2, 2 AVX2), for the run's duration; the one
// in force is the run's label.
class ImplementationChoice {
 public:
  explicit ImplementationChoice(benchmark::State& state) : previous_(GetKernelImplementation()) {
    const KernelImplementation got = SetKernelImplementation(static_cast<KernelImplementation>(state.range(0)));
    state.SetLabel(GetKernelImplementationName(got));
  }
  ~ImplementationChoice() { SetKernelImplementation(previous_); }
  ImplementationChoice(const ImplementationChoice&) = delete;
  ImplementationChoice& operator=(const ImplementationChoice&) = delete;

 private:
  KernelImplementation previous_;
};

inline pixman_image_t* Wrap(CPixelBuffer& b) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.GetWidth(), b.GetHeight(), b.GetPixels(),
                                  static_cast<int>(b.GetPitch()));
}

}  // namespace kernel_bench

#pragma once

#include <cstdint>

#include "03-image/kernels/ops/SpanOps.h"
#include "03-image/kernels/ops/TransitionOps.h"

// SIMD code exists on x86-64 unless the build asks for the scalar models alone.
#if defined(__x86_64__) && !defined(MQ_NO_SIMD)
#define MQ_KERNELS_SIMD 1
#else
#define MQ_KERNELS_SIMD 0
#endif

namespace kernels {

// Per destination pixel of a bilinear row: the two source columns and the weight of the second (0..255).
struct BilinearColumns {
  const std::int32_t* x0 = nullptr;
  const std::int32_t* x1 = nullptr;
  const std::int32_t* wx = nullptr;
};

// Per destination pixel of a bilinear quad row: the offsets of its four texels in the source pixels (top-left,
// top-right, bottom-left, bottom-right) and the weights of the right column and the bottom row (0..255).
struct QuadTexels {
  const std::int32_t* i00 = nullptr;
  const std::int32_t* i10 = nullptr;
  const std::int32_t* i01 = nullptr;
  const std::int32_t* i11 = nullptr;
  const std::int32_t* fx = nullptr;
  const std::int32_t* fy = nullptr;
};

// The functions of one instruction set. The bilinear row functions take n as a multiple of pixelsPerVector.
struct SimdKernelSet {
  const char* name = nullptr;
  int pixelsPerVector = 1;
  SpanFn spans[kSpanOpCount] = {};
  TransitionFn transitions[kTransitionOpCount] = {};
  // Horizontal pass of one source row. Plain: per channel p0 × (256 − wx) + p1 × wx unrounded, two words per
  // pixel in the set's own lane order; MMX: the same >> 8, one pixel each.
  void (*horizontalPlain)(std::uint32_t* out, const std::uint32_t* row, const BilinearColumns& columns,
                          int n) = nullptr;
  void (*horizontalMmx)(std::uint32_t* out, const std::uint32_t* row, const BilinearColumns& columns, int n) = nullptr;
  // Vertical pass of two horizontal rows into samples. Plain: (top × (256 − wy) + bottom × wy) >> 16; MMX: the
  // same >> 8 on pixels.
  void (*verticalPlain)(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int wy,
                        int n) = nullptr;
  void (*verticalMmx)(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int wy,
                      int n) = nullptr;
  // The filtered texels of a bilinear quad row, n a multiple of pixelsPerVector: plain one truncation, MMX one
  // after each pass.
  void (*filterPlain)(std::uint32_t* out, const std::uint32_t* pixels, const QuadTexels& texels, int n) = nullptr;
  void (*filterMmx)(std::uint32_t* out, const std::uint32_t* pixels, const QuadTexels& texels, int n) = nullptr;
};

#if MQ_KERNELS_SIMD
const SimdKernelSet& GetSse2KernelSet();
// Only after the processor reports AVX2.
const SimdKernelSet& GetAvx2KernelSet();
#endif

}  // namespace kernels

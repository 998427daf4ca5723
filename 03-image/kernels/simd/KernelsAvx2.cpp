#include "03-image/kernels/simd/SimdKernelSet.h"

#if MQ_KERNELS_SIMD

#ifndef __AVX2__
#error "this file is compiled for AVX2 (03-image/CMakeLists.txt gives it -mavx2)"
#endif

#include "03-image/kernels/simd/VectorAvx2.h"
// After the traits: see the note at the top of SimdKernels.h.
#include "03-image/kernels/simd/SimdKernels.h"

namespace kernels {

const SimdKernelSet& GetAvx2KernelSet() {
  static constexpr SimdKernelSet kSet = simd::MakeKernelSet<VectorAvx2>("avx2");
  return kSet;
}

}  // namespace kernels

#endif

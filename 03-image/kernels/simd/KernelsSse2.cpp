#include "03-image/kernels/simd/SimdKernelSet.h"

#if MQ_KERNELS_SIMD

#include "03-image/kernels/simd/VectorSse2.h"
// After the traits: see the note at the top of SimdKernels.h.
#include "03-image/kernels/simd/SimdKernels.h"

namespace kernels {

const SimdKernelSet& GetSse2KernelSet() {
  static constexpr SimdKernelSet kSet = simd::MakeKernelSet<VectorSse2>("sse2");
  return kSet;
}

}  // namespace kernels

#endif

/*
 * Joins the family tables into one list per kind of kernel and finds rows in them by name. The
 * span and quad lists are built on first use and kept for the rest of the program, so the returned
 * spans stay valid. Fill kernels come from a single family, whose table is passed on as it is. The
 * Find functions walk these lists in order, so each sees only kernels of its own kind.
 */
#include <string_view>
#include <vector>

#include "03-image/kernels/KernelDispatch.h"
#include "03-image/kernels/KernelFamilies.h"

namespace kernels {

std::span<const SpanKernelInfo* const> GetSpanKernels() {
  static const std::vector<const SpanKernelInfo*> kAll = [] {
    std::vector<const SpanKernelInfo*> all;
    // A family left out here cannot be found by name, though its public functions still work,
    // since they pass their own rows directly.
    for (const auto family : {NormalSpanKernels(), BilinearSpanKernels(), AddSpanKernels(), LayerSpanKernels(),
                              MultiplySpanKernels(), DarkenLightenSpanKernels(), HardLightSpanKernels(),
                              OverlaySpanKernels(), ScreenSpanKernels(), SubSpanKernels()}) {
      all.insert(all.end(), family.begin(), family.end());
    }
    return all;
  }();
  return kAll;
}

std::span<const SpanKernelInfo* const> GetQuadKernels() {
  static const std::vector<const SpanKernelInfo*> kAll = [] {
    std::vector<const SpanKernelInfo*> all;
    for (const auto family : {QuadQuadKernels(), DarkenLightenQuadKernels(), HardLightQuadKernels(),
                              OverlayQuadKernels(), ScreenQuadKernels(), SubQuadKernels()}) {
      all.insert(all.end(), family.begin(), family.end());
    }
    return all;
  }();
  return kAll;
}

// Returns the first row whose name matches exactly, or null when there is none.
const SpanKernelInfo* FindQuadKernel(std::string_view name) {
  for (const SpanKernelInfo* kernel : GetQuadKernels()) {
    if (name == kernel->name) {
      return kernel;
    }
  }
  return nullptr;
}

std::span<const FillKernelInfo* const> GetFillKernels() { return ColourFillKernels(); }

// Searches the span list alone; quad members need FindQuadKernel.
const SpanKernelInfo* FindSpanKernel(std::string_view name) {
  for (const SpanKernelInfo* kernel : GetSpanKernels()) {
    if (name == kernel->name) {
      return kernel;
    }
  }
  return nullptr;
}

const FillKernelInfo* FindFillKernel(std::string_view name) {
  for (const FillKernelInfo* kernel : GetFillKernels()) {
    if (name == kernel->name) {
      return kernel;
    }
  }
  return nullptr;
}

}  // namespace kernels

#pragma once

#include <span>

#include "image/kernels/KernelDispatch.h"

// The member tables of the kernel families, each defined beside its family's functions.
namespace kernels {

std::span<const SpanKernelInfo* const> NormalSpanKernels();
std::span<const SpanKernelInfo* const> BilinearSpanKernels();
std::span<const SpanKernelInfo* const> AddSpanKernels();
std::span<const SpanKernelInfo* const> LayerSpanKernels();
std::span<const SpanKernelInfo* const> MultiplySpanKernels();
std::span<const FillKernelInfo* const> ColourFillKernels();

}  // namespace kernels

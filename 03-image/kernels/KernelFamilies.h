/*
 * Declares one accessor per kernel family, so the registry can collect the rows without including
 * each family's header. The constexpr rows and arrays have internal linkage in their own sources,
 * and these functions are the way to reach them. A new family needs a declaration here and a place
 * in the matching list in KernelRegistry.cpp.
 */
#pragma once

#include <span>

#include "03-image/kernels/KernelDispatch.h"

// The member tables of the kernel families, each defined beside its family's functions.
namespace kernels {

std::span<const SpanKernelInfo* const> NormalSpanKernels();
std::span<const SpanKernelInfo* const> BilinearSpanKernels();
std::span<const SpanKernelInfo* const> AddSpanKernels();
std::span<const SpanKernelInfo* const> LayerSpanKernels();
std::span<const SpanKernelInfo* const> MultiplySpanKernels();
std::span<const SpanKernelInfo* const> DarkenLightenSpanKernels();
std::span<const SpanKernelInfo* const> HardLightSpanKernels();
std::span<const SpanKernelInfo* const> OverlaySpanKernels();
std::span<const SpanKernelInfo* const> ScreenSpanKernels();
std::span<const SpanKernelInfo* const> SubSpanKernels();
// GetQuadKernels joins the quad tables from here on, apart from the span list.
std::span<const SpanKernelInfo* const> QuadQuadKernels();
std::span<const SpanKernelInfo* const> DarkenLightenQuadKernels();
std::span<const SpanKernelInfo* const> HardLightQuadKernels();
std::span<const SpanKernelInfo* const> OverlayQuadKernels();
std::span<const SpanKernelInfo* const> ScreenQuadKernels();
std::span<const SpanKernelInfo* const> SubQuadKernels();
std::span<const FillKernelInfo* const> ColourFillKernels();

}  // namespace kernels

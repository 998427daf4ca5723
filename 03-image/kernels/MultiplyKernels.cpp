/*
 * Defines the public Multiply kernels and their rows, each pairing a plain operation with an MMX
 * one and naming none for SSE. The functions only forward their arguments and row to the shared
 * run functions. Stretched members use the same operations as the blits they mirror, so a changed
 * operation affects both; the half-weight member has no stretched form.
 */
#include "03-image/kernels/MultiplyKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitMultiply, Full, MultiplyKeepA, MultiplyAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitMultiplyOpacity, MultiplyOpacityKeepA, MultiplyOpacityMmx, None)
MQ_BLIT_MEMBER(BlitMultiplyHalf, Half, MultiplyHalfKeepA, MultiplyHalfMmx, None)
MQ_BLIT_MEMBER(BlitMultiplyAlpha, Full, MultiplyAlphaKeepA, MultiplyAlphaMmx, None)
MQ_BLIT_OPACITY_MEMBER(BlitMultiplyAlphaOpacity, MultiplyAlphaOpacityKeepA, MultiplyAlphaOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestMultiply, Nearest, MultiplyKeepA, MultiplyAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestMultiplyOpacity, Nearest, MultiplyOpacityKeepA, MultiplyOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestMultiplyAlpha, Nearest, MultiplyAlphaKeepA, MultiplyAlphaMmx, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestMultiplyAlphaOpacity, Nearest, MultiplyAlphaOpacityKeepA,
                          MultiplyAlphaOpacityMmx, None)

namespace {

// The order here is the order in which GetSpanKernels lists these members. BlitMultiplyHalf
// differs from its neighbours by the Half mark in its row.
constexpr const kernels::SpanKernelInfo* kMultiplyKernelsMembers[] = {
    &kBlitMultiply,
    &kBlitMultiplyOpacity,
    &kBlitMultiplyHalf,
    &kBlitMultiplyAlpha,
    &kBlitMultiplyAlphaOpacity,
    &kStretchBlitNearestMultiply,
    &kStretchBlitNearestMultiplyOpacity,
    &kStretchBlitNearestMultiplyAlpha,
    &kStretchBlitNearestMultiplyAlphaOpacity,
};

}  // namespace

std::span<const kernels::SpanKernelInfo* const> kernels::MultiplySpanKernels() { return kMultiplyKernelsMembers; }

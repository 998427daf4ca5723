/*
 * Defines the public Normal kernels and their rows, which choose the pixel operation for each
 * path. Only BlitCopy and BlitHalf name an SSE operation. The plain and MMX operations often
 * differ, so the path taken can change the result, while a stretched member shares both with its
 * blit.
 */
#include "03-image/kernels/NormalKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitCopy, Full, Copy, Copy, Copy)
MQ_BLIT_OPACITY_MEMBER(BlitOpacity, OpacityA0, OpacityKeepA, None)
MQ_BLIT_MEMBER(BlitHalf, Half, HalfA0, HalfTruncA0, HalfRoundAll)
MQ_BLIT_MEMBER(BlitAlpha, Full, AlphaPlain, AlphaMmx, None)
MQ_BLIT_OPACITY_MEMBER(BlitAlphaOpacity, AlphaOpacityPlain, AlphaOpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearest, Nearest, Copy, Copy, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestOpacity, Nearest, OpacityA0, OpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearestAlpha, Nearest, AlphaPlain, AlphaMmx, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestAlphaOpacity, Nearest, AlphaOpacityPlain, AlphaOpacityKeepA, None)

namespace {

// Holds pointers to constexpr rows with static storage, so the span returned below never dangles.
constexpr const kernels::SpanKernelInfo* kNormalKernelsMembers[] = {
    &kBlitCopy,
    &kBlitOpacity,
    &kBlitHalf,
    &kBlitAlpha,
    &kBlitAlphaOpacity,
    &kStretchBlitNearest,
    &kStretchBlitNearestOpacity,
    &kStretchBlitNearestAlpha,
    &kStretchBlitNearestAlphaOpacity,
};

}  // namespace

std::span<const kernels::SpanKernelInfo* const> kernels::NormalSpanKernels() { return kNormalKernelsMembers; }

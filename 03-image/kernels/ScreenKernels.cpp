/*
 * Binds the Screen blend to 1:1, stretched and quad drawing by naming an op per path for each
 * member, then lists the members in two constant arrays for the accessors. Weighted and unweighted
 * ops are not interchangeable on the plain path. By the header's formula, a black source over d =
 * 100 gives 255 − ((255 × 155) >> 8) = 101 unweighted, but 255 − ((256 × 155) >> 8) = 100
 * weighted.
 */
#include "03-image/kernels/ScreenKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitScreen, Full, ScreenA0, ScreenAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitScreenOpacity, ScreenOpacityA0, ScreenOpacityMmx, None)
MQ_BLIT_MEMBER(BlitScreenHalf, Half, ScreenHalfA0, ScreenHalfAll, None)
MQ_BLIT_MEMBER(BlitScreenAlpha, Full, ScreenAlphaA0, ScreenAlphaAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitScreenAlphaOpacity, ScreenAlphaOpacityA0, ScreenAlphaOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestScreen, Nearest, ScreenA0, ScreenAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestScreenOpacity, Nearest, ScreenOpacityA0, ScreenOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestScreenAlpha, Nearest, ScreenAlphaA0, ScreenAlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestScreenAlphaOpacity, Nearest, ScreenAlphaOpacityA0, ScreenAlphaOpacityMmx,
                          None)
MQ_QUAD_MEMBER(QuadBlitScreen, Quad, ScreenA0, ScreenAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitScreenOpacity, Quad, ScreenOpacityA0, ScreenOpacityMmx, None)
MQ_QUAD_MEMBER(QuadBlitScreenAlpha, Quad, ScreenAlphaA0, ScreenAlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitScreenAlphaOpacity, Quad, ScreenAlphaOpacityA0, ScreenAlphaOpacityMmx, None)

namespace {

// Holds the 1:1 and stretched rows; the half-weight member exists only in the 1:1 form, so it has
// no counterpart among the quads.
constexpr const kernels::SpanKernelInfo* kScreenKernelsSpanMembers[] = {
    &kBlitScreen,
    &kBlitScreenOpacity,
    &kBlitScreenHalf,
    &kBlitScreenAlpha,
    &kBlitScreenAlphaOpacity,
    &kStretchBlitNearestScreen,
    &kStretchBlitNearestScreenOpacity,
    &kStretchBlitNearestScreenAlpha,
    &kStretchBlitNearestScreenAlphaOpacity,
};

// These rows need args.quad to be filled in, which is why they have a list of their own.
constexpr const kernels::SpanKernelInfo* kScreenKernelsQuadMembers[] = {
    &kQuadBlitScreen,
    &kQuadBlitScreenOpacity,
    &kQuadBlitScreenAlpha,
    &kQuadBlitScreenAlphaOpacity,
};

}  // namespace

// Both accessors return views of static constants, so calling them repeatedly costs no allocation.
std::span<const kernels::SpanKernelInfo* const> kernels::ScreenSpanKernels() { return kScreenKernelsSpanMembers; }
std::span<const kernels::SpanKernelInfo* const> kernels::ScreenQuadKernels() { return kScreenKernelsQuadMembers; }

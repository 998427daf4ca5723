/*
 * Binds the Overlay blend to its draw functions: each row gives a member's name and the op it runs
 * on the plain, MMX and SSE paths. Within one weighting, the 1:1, stretched and quad members name
 * the same ops, so a change to an op reaches those forms together. The rows are then gathered into
 * two constant arrays, which the accessors at the end hand out as spans.
 */
#include "03-image/kernels/OverlayKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitOverlay, Full, OverlayA0, OverlayAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitOverlayOpacity, OverlayOpacityA0, OverlayOpacityMmx, None)
MQ_BLIT_MEMBER(BlitOverlayHalf, Half, OverlayHalfA0, OverlayHalfAll, None)
MQ_BLIT_MEMBER(BlitOverlayAlpha, Full, OverlayAlphaA0, OverlayAlphaAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitOverlayAlphaOpacity, OverlayAlphaOpacityA0, OverlayAlphaOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestOverlay, Nearest, OverlayA0, OverlayAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestOverlayOpacity, Nearest, OverlayOpacityA0, OverlayOpacityMmx, None)
MQ_STRETCH_MEMBER(StretchBlitNearestOverlayAlpha, Nearest, OverlayAlphaA0, OverlayAlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestOverlayAlphaOpacity, Nearest, OverlayAlphaOpacityA0, OverlayAlphaOpacityMmx,
                          None)
MQ_QUAD_MEMBER(QuadBlitOverlay, Quad, OverlayA0, OverlayAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitOverlayOpacity, Quad, OverlayOpacityA0, OverlayOpacityMmx, None)
MQ_QUAD_MEMBER(QuadBlitOverlayAlpha, Quad, OverlayAlphaA0, OverlayAlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitOverlayAlphaOpacity, Quad, OverlayAlphaOpacityA0, OverlayAlphaOpacityMmx, None)

namespace {

// A new 1:1 or stretched row must be added here as well, or OverlaySpanKernels will not report it.
constexpr const kernels::SpanKernelInfo* kOverlayKernelsSpanMembers[] = {
    &kBlitOverlay,
    &kBlitOverlayOpacity,
    &kBlitOverlayHalf,
    &kBlitOverlayAlpha,
    &kBlitOverlayAlphaOpacity,
    &kStretchBlitNearestOverlay,
    &kStretchBlitNearestOverlayOpacity,
    &kStretchBlitNearestOverlayAlpha,
    &kStretchBlitNearestOverlayAlphaOpacity,
};

// Kept apart from the span members because the quad drivers take their input from args.quad and
// draw nothing when it is null.
constexpr const kernels::SpanKernelInfo* kOverlayKernelsQuadMembers[] = {
    &kQuadBlitOverlay,
    &kQuadBlitOverlayOpacity,
    &kQuadBlitOverlayAlpha,
    &kQuadBlitOverlayAlphaOpacity,
};

}  // namespace

// The array is a constant at namespace scope, so the span stays valid after the call and the
// caller has nothing to free.
std::span<const kernels::SpanKernelInfo* const> kernels::OverlaySpanKernels() { return kOverlayKernelsSpanMembers; }
std::span<const kernels::SpanKernelInfo* const> kernels::OverlayQuadKernels() { return kOverlayKernelsQuadMembers; }

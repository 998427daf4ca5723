/*
 * Binds the Sub blend to 1:1, stretched and quad drawing, one op per path, and lists the members
 * in two constant arrays for the accessors. BlitSub and BlitSubHalf are the members with an SSE
 * op. On the plain path the quad alpha-opacity member has an op of its own, because its weight
 * rounds differently: by the header's formulas, sa = 128 and o = 1 give e = 0 elsewhere but 1 on
 * quads.
 */
#include "03-image/kernels/SubKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitSub, Full, SubKeepA, SubAll, SubAll)
MQ_BLIT_OPACITY_MEMBER(BlitSubOpacity, SubOpacityKeepA, SubOpacityKeepA, None)
MQ_BLIT_MEMBER(BlitSubHalf, Half, SubHalfKeepA, SubHalfKeepA, SubHalfRoundAll)
MQ_BLIT_MEMBER(BlitSubAlpha, Full, SubAlphaPlain, SubAlphaAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitSubAlphaOpacity, SubAlphaOpacityPlain, SubAlphaOpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearestSub, Nearest, SubKeepA, SubAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestSubOpacity, Nearest, SubOpacityKeepA, SubOpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearestSubAlpha, Nearest, SubAlphaPlain, SubAlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestSubAlphaOpacity, Nearest, SubAlphaOpacityPlain, SubAlphaOpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitSub, Quad, SubKeepA, SubAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitSubOpacity, Quad, SubOpacityKeepA, SubOpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitSubAlpha, Quad, SubAlphaPlain, SubAlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitSubAlphaOpacity, Quad, SubAlphaOpacityQuad, SubAlphaOpacityKeepA, None)

namespace {

// A row left out of this list is not reported by SubSpanKernels.
constexpr const kernels::SpanKernelInfo* kSubKernelsSpanMembers[] = {
    &kBlitSub,
    &kBlitSubOpacity,
    &kBlitSubHalf,
    &kBlitSubAlpha,
    &kBlitSubAlphaOpacity,
    &kStretchBlitNearestSub,
    &kStretchBlitNearestSubOpacity,
    &kStretchBlitNearestSubAlpha,
    &kStretchBlitNearestSubAlphaOpacity,
};

// Quad rows are separate because their drivers read args.quad instead of a destination position
// and source rectangle.
constexpr const kernels::SpanKernelInfo* kSubKernelsQuadMembers[] = {
    &kQuadBlitSub,
    &kQuadBlitSubOpacity,
    &kQuadBlitSubAlpha,
    &kQuadBlitSubAlphaOpacity,
};

}  // namespace

// The span refers to static constants and stays valid for the whole run.
std::span<const kernels::SpanKernelInfo* const> kernels::SubSpanKernels() { return kSubKernelsSpanMembers; }
std::span<const kernels::SpanKernelInfo* const> kernels::SubQuadKernels() { return kSubKernelsQuadMembers; }

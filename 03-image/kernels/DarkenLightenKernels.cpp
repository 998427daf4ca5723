/*
 * Gives the public Darken and Lighten functions their definitions through the member macros and
 * gathers the resulting records into two tables. Each macro line ties one function to a geometry
 * and to the pixel operations of its plain, MMX and SSE paths. None makes HasPath report that path
 * as missing, and a run forced onto it returns without drawing. The stretches and quads have no
 * MMX operation, nor do the 1:1 members that take an opacity.
 */
#include "03-image/kernels/DarkenLightenKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitDarken, Full, DarkenKeepA, DarkenAll, DarkenAll)
MQ_BLIT_OPACITY_MEMBER(BlitDarkenOpacity, DarkenOpacityPlain, None, DarkenOpacityLimit)
MQ_BLIT_MEMBER(BlitDarkenAlpha, Full, DarkenAlphaPlain, DarkenAlphaLimit, DarkenAlphaLimit)
MQ_BLIT_OPACITY_MEMBER(BlitDarkenAlphaOpacity, DarkenAlphaOpacityPlain, None, DarkenAlphaOpacityLimit)
MQ_STRETCH_MEMBER(StretchBlitNearestDarken, Nearest, DarkenKeepA, None, DarkenAll)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestDarkenOpacity, Nearest, DarkenOpacityPlain, None, DarkenOpacityLimit)
MQ_STRETCH_MEMBER(StretchBlitNearestDarkenAlpha, Nearest, DarkenAlphaPlain, None, DarkenAlphaLimit)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestDarkenAlphaOpacity, Nearest, DarkenAlphaOpacityPlain, None,
                          DarkenAlphaOpacityLimit)
MQ_QUAD_MEMBER(QuadBlitDarken, Quad, DarkenKeepA, None, DarkenAll)
MQ_QUAD_OPACITY_MEMBER(QuadBlitDarkenOpacity, Quad, DarkenOpacityPlain, None, DarkenOpacityLimit)
MQ_QUAD_MEMBER(QuadBlitDarkenAlpha, Quad, DarkenAlphaPlain, None, DarkenAlphaLimit)
MQ_QUAD_OPACITY_MEMBER(QuadBlitDarkenAlphaOpacity, Quad, DarkenAlphaOpacityQuad, None, DarkenAlphaOpacityLimit)
MQ_BLIT_MEMBER(BlitLighten, Full, LightenKeepA, LightenAll, LightenAll)
MQ_BLIT_OPACITY_MEMBER(BlitLightenOpacity, LightenOpacityPlain, None, LightenOpacityLimit)
MQ_BLIT_MEMBER(BlitLightenAlpha, Full, LightenAlphaPlain, LightenAlphaLimit, LightenAlphaLimit)
MQ_BLIT_OPACITY_MEMBER(BlitLightenAlphaOpacity, LightenAlphaOpacityPlain, None, LightenAlphaOpacityLimit)
MQ_STRETCH_MEMBER(StretchBlitNearestLighten, Nearest, LightenKeepA, None, LightenAll)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestLightenOpacity, Nearest, LightenOpacityPlain, None, LightenOpacityLimit)
MQ_STRETCH_MEMBER(StretchBlitNearestLightenAlpha, Nearest, LightenAlphaPlain, None, LightenAlphaLimit)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestLightenAlphaOpacity, Nearest, LightenAlphaOpacityPlain, None,
                          LightenAlphaOpacityLimit)
MQ_QUAD_MEMBER(QuadBlitLighten, Quad, LightenKeepA, None, LightenAll)
MQ_QUAD_OPACITY_MEMBER(QuadBlitLightenOpacity, Quad, LightenOpacityPlain, None, LightenOpacityLimit)
MQ_QUAD_MEMBER(QuadBlitLightenAlpha, Quad, LightenAlphaPlain, None, LightenAlphaLimit)
MQ_QUAD_OPACITY_MEMBER(QuadBlitLightenAlphaOpacity, Quad, LightenAlphaOpacityQuad, None, LightenAlphaOpacityLimit)

namespace {

// Holds the members that draw onto rectangles, 1:1 or nearest-neighbour. Each k name is the record
// of a macro line above, so a new member needs both that line and a row here; without the row it
// is absent from the returned span.
constexpr const kernels::SpanKernelInfo* kSpanMembers[] = {
    &kBlitDarken,
    &kBlitDarkenOpacity,
    &kBlitDarkenAlpha,
    &kBlitDarkenAlphaOpacity,
    &kStretchBlitNearestDarken,
    &kStretchBlitNearestDarkenOpacity,
    &kStretchBlitNearestDarkenAlpha,
    &kStretchBlitNearestDarkenAlphaOpacity,
    &kBlitLighten,
    &kBlitLightenOpacity,
    &kBlitLightenAlpha,
    &kBlitLightenAlphaOpacity,
    &kStretchBlitNearestLighten,
    &kStretchBlitNearestLightenOpacity,
    &kStretchBlitNearestLightenAlpha,
    &kStretchBlitNearestLightenAlphaOpacity,
};

// The AlphaOpacity quads name their own plain operation because their weight rounds differently:
// for sa = 1 and o = 128 the blits get ((1 + 1) × 128) >> 8 = 1, the quads (1 × 129) >> 8 = 0.
constexpr const kernels::SpanKernelInfo* kQuadMembers[] = {
    &kQuadBlitDarken,  &kQuadBlitDarkenOpacity,  &kQuadBlitDarkenAlpha,  &kQuadBlitDarkenAlphaOpacity,
    &kQuadBlitLighten, &kQuadBlitLightenOpacity, &kQuadBlitLightenAlpha, &kQuadBlitLightenAlphaOpacity,
};

}  // namespace

// The span views a constant table with static storage, so it stays valid while the program runs,
// and its length follows the array.
std::span<const kernels::SpanKernelInfo* const> kernels::DarkenLightenSpanKernels() { return kSpanMembers; }
std::span<const kernels::SpanKernelInfo* const> kernels::DarkenLightenQuadKernels() { return kQuadMembers; }

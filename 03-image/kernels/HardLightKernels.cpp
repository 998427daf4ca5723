/*
 * Defines the HardLight members for 1:1 blits, nearest stretches and quads, and lists their
 * records for the two accessors at the end. MMX and SSE are None on every line, so ChoosePath is
 * told that neither exists, and forcing one of them returns before a pixel is touched.
 */
#include "03-image/kernels/HardLightKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitHardLight, Full, HardLightKeepA, None, None)
MQ_BLIT_OPACITY_MEMBER(BlitHardLightOpacity, HardLightOpacity, None, None)
MQ_BLIT_MEMBER(BlitHardLightAlpha, Full, HardLightAlpha, None, None)
MQ_BLIT_OPACITY_MEMBER(BlitHardLightAlphaOpacity, HardLightAlphaOpacity, None, None)
MQ_STRETCH_MEMBER(StretchBlitNearestHardLight, Nearest, HardLightKeepA, None, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestHardLightOpacity, Nearest, HardLightOpacity, None, None)
MQ_STRETCH_MEMBER(StretchBlitNearestHardLightAlpha, Nearest, HardLightAlpha, None, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestHardLightAlphaOpacity, Nearest, HardLightAlphaOpacity, None, None)
MQ_QUAD_MEMBER(QuadBlitHardLight, Quad, HardLightKeepA, None, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitHardLightOpacity, Quad, HardLightOpacity, None, None)
MQ_QUAD_MEMBER(QuadBlitHardLightAlpha, Quad, HardLightAlpha, None, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitHardLightAlphaOpacity, Quad, HardLightAlphaOpacityQuad, None, None)

namespace {

// Worked example of a partial weight: s = 0 and w = 128 give v = 128 − 64 = 64, so d = 100 becomes
// (100 × 64) >> 7 = 50.
constexpr const kernels::SpanKernelInfo* kHardLightKernelsSpanMembers[] = {
    &kBlitHardLight,
    &kBlitHardLightOpacity,
    &kBlitHardLightAlpha,
    &kBlitHardLightAlphaOpacity,
    &kStretchBlitNearestHardLight,
    &kStretchBlitNearestHardLightOpacity,
    &kStretchBlitNearestHardLightAlpha,
    &kStretchBlitNearestHardLightAlphaOpacity,
};

// The last row has its own operation for the quad weight: sa = 3 and o = 64 give (3 × 65) >> 8 =
// 0, where the blits get (4 × 64) >> 8 = 1.
constexpr const kernels::SpanKernelInfo* kHardLightKernelsQuadMembers[] = {
    &kQuadBlitHardLight,
    &kQuadBlitHardLightOpacity,
    &kQuadBlitHardLightAlpha,
    &kQuadBlitHardLightAlphaOpacity,
};

}  // namespace

std::span<const kernels::SpanKernelInfo* const> kernels::HardLightSpanKernels() { return kHardLightKernelsSpanMembers; }
std::span<const kernels::SpanKernelInfo* const> kernels::HardLightQuadKernels() { return kHardLightKernelsQuadMembers; }

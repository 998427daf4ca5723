/*
 * Builds the stretches that blend a bilinear sample into the destination, each from the same
 * sampler and one pixel rule for the plain path and one for MMX, and lists their descriptors for
 * BilinearSpanKernels. No member has an SSE rule. With a sample of 200, its alpha 128 and opacity
 * 128, StretchBlitBilinearAddAlphaOpacity gets e = (128 × 128) >> 8 = 64 and adds (200 × 64) >> 8
 * = 50.
 */
#include "03-image/kernels/BilinearKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE. The plain path samples with the plain filter, the MMX path with the MMX one.
MQ_STRETCH_MEMBER(StretchBlitBilinear, Bilinear, Copy, Copy, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitBilinearOpacity, Bilinear, OpacityKeepA, OpacityAll, None)
MQ_STRETCH_MEMBER(StretchBlitBilinearAlpha, Bilinear, AlphaKeepA, AlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitBilinearAlphaOpacity, Bilinear, AlphaOpacityKeepA, AlphaOpacityAll, None)
MQ_STRETCH_MEMBER(StretchBlitBilinearAdd, Bilinear, AddKeepA, AddAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitBilinearAddOpacity, Bilinear, AddOpacityKeepA, AddOpacityAll, None)
MQ_STRETCH_MEMBER(StretchBlitBilinearAddAlpha, Bilinear, AddAlphaKeepA, AddAlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitBilinearAddAlphaOpacity, Bilinear, AddAlphaOpacityKeepA, AddAlphaOpacityAll, None)

namespace {

constexpr const kernels::SpanKernelInfo* kBilinearKernelsMembers[] = {
    &kStretchBlitBilinear,         &kStretchBlitBilinearOpacity,
    &kStretchBlitBilinearAlpha,    &kStretchBlitBilinearAlphaOpacity,
    &kStretchBlitBilinearAdd,      &kStretchBlitBilinearAddOpacity,
    &kStretchBlitBilinearAddAlpha, &kStretchBlitBilinearAddAlphaOpacity,
};

}  // namespace

// The span refers to the constant array above, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const kernels::SpanKernelInfo* const> kernels::BilinearSpanKernels() { return kBilinearKernelsMembers; }

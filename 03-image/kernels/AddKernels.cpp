/*
 * Builds the additive blits and nearest-neighbour stretches by giving each one a pixel rule per
 * processor path, then lists their descriptors for AddSpanKernels. The paths can differ in result:
 * for a source channel of 5, BlitAddHalf adds 5 >> 1 = 2 on the plain path but (5 + 1) >> 1 = 3 on
 * SSE.
 */
#include "03-image/kernels/AddKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitAdd, Full, AddKeepA, AddAll, AddAll)
MQ_BLIT_OPACITY_MEMBER(BlitAddOpacity, AddOpacityKeepA, AddOpacityKeepA, None)
MQ_BLIT_MEMBER(BlitAddHalf, Half, AddHalfKeepA, AddHalfKeepA, AddHalfRoundAll)
MQ_BLIT_MEMBER(BlitAddAlpha, Full, AddAlphaPlain, AddAlphaAll, None)
MQ_BLIT_OPACITY_MEMBER(BlitAddAlphaOpacity, AddAlphaOpacityPlain, AddAlphaOpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearestAdd, Nearest, AddKeepA, AddAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestAddOpacity, Nearest, AddOpacityKeepA, AddOpacityKeepA, None)
MQ_STRETCH_MEMBER(StretchBlitNearestAddAlpha, Nearest, AddAlphaPlain, AddAlphaAll, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestAddAlphaOpacity, Nearest, AddAlphaOpacityPlain, AddAlphaOpacityKeepA, None)

namespace {

// A descriptor missing from this list is not returned by AddSpanKernels, so a new member needs an
// entry here too.
constexpr const kernels::SpanKernelInfo* kMembers[] = {
    &kBlitAdd,
    &kBlitAddOpacity,
    &kBlitAddHalf,
    &kBlitAddAlpha,
    &kBlitAddAlphaOpacity,
    &kStretchBlitNearestAdd,
    &kStretchBlitNearestAddOpacity,
    &kStretchBlitNearestAddAlpha,
    &kStretchBlitNearestAddAlphaOpacity,
};

}  // namespace

std::span<const kernels::SpanKernelInfo* const> kernels::AddSpanKernels() { return kMembers; }

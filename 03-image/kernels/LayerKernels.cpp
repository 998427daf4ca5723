/*
 * Defines the public Layer kernels and their table rows through the member macros. Each macro line
 * yields a function that passes its own row to RunTranslation or RunStretch, so no pixel work is
 * done here. BlitLayer alone names an SSE operation, and the stretched opacity member has only a
 * plain path, unlike BlitLayerOpacity.
 */
#include "03-image/kernels/LayerKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_BLIT_MEMBER(BlitLayer, Full, LayerCopy, LayerCopy, LayerCopy)
MQ_BLIT_OPACITY_MEMBER(BlitLayerOpacity, LayerOpacity, LayerOpacityMmx, None)
MQ_BLIT_MEMBER(BlitLayerAlpha, Full, LayerAlpha, None, None)
MQ_BLIT_OPACITY_MEMBER(BlitLayerAlphaOpacity, LayerAlphaOpacity, None, None)
MQ_STRETCH_MEMBER(StretchBlitNearestLayer, Nearest, LayerCopy, LayerCopy, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestLayerOpacity, Nearest, LayerOpacity, None, None)
MQ_STRETCH_MEMBER(StretchBlitNearestLayerAlpha, Nearest, LayerAlpha, None, None)
MQ_STRETCH_OPACITY_MEMBER(StretchBlitNearestLayerAlphaOpacity, Nearest, LayerAlphaOpacity, None, None)

namespace {

// Must name each row defined above, or FindSpanKernel will miss it.
constexpr const kernels::SpanKernelInfo* kLayerKernelsMembers[] = {
    &kBlitLayer,
    &kBlitLayerOpacity,
    &kBlitLayerAlpha,
    &kBlitLayerAlphaOpacity,
    &kStretchBlitNearestLayer,
    &kStretchBlitNearestLayerOpacity,
    &kStretchBlitNearestLayerAlpha,
    &kStretchBlitNearestLayerAlphaOpacity,
};

}  // namespace

std::span<const kernels::SpanKernelInfo* const> kernels::LayerSpanKernels() { return kLayerKernelsMembers; }

/*
 * Draws a rectangle of one pixel buffer onto another through the layer operations, either at an
 * integer offset or stretched into a floating-point rectangle. The public functions hold no pixel
 * loop: each passes its own constant description to RunTranslation or RunStretch, along with the
 * rectangles, the clip and an opacity. A description names one operation per processor path, in
 * the order plain, MMX, SSE. LayerSpanKernels publishes the same descriptions as a table, so
 * drawing calls and table readers see the same data.
 */
#include "image/kernels/LayerKernels.h"

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"

namespace {

using kernels::Geometry;
using kernels::OpacityUse;
using kernels::SpanKernelInfo;
using Op = kernels::SpanOp;
// Fills the slot of a path for which a kernel names no operation; as the first enumerator it is
// zero, distinct from every real operation id.
constexpr Op kNo = Op::kNone;

// Paths: plain, MMX, SSE.
constexpr SpanKernelInfo kBlitLayer{"BlitLayer", Geometry::kTranslation, OpacityUse::kFull,
                                    {Op::kLayerCopy, Op::kLayerCopy, Op::kLayerCopy}};
// Plain and MMX name two different operations here, so a change to the blend has to be considered
// in both.
constexpr SpanKernelInfo kBlitLayerOpacity{"BlitLayerOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                           {Op::kLayerOpacity, Op::kLayerOpacityMmx, kNo}};
constexpr SpanKernelInfo kBlitLayerAlpha{"BlitLayerAlpha", Geometry::kTranslation, OpacityUse::kFull,
                                         {Op::kLayerAlpha, kNo, kNo}};
constexpr SpanKernelInfo kBlitLayerAlphaOpacity{"BlitLayerAlphaOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                                {Op::kLayerAlphaOpacity, kNo, kNo}};
// The same copy operation as kBlitLayer, but with the SSE slot left empty.
constexpr SpanKernelInfo kStretchBlitNearestLayer{"StretchBlitNearestLayer", Geometry::kNearest, OpacityUse::kFull,
                                                  {Op::kLayerCopy, Op::kLayerCopy, kNo}};
// Names the plain operation alone, whereas kBlitLayerOpacity also has an MMX one.
constexpr SpanKernelInfo kStretchBlitNearestLayerOpacity{"StretchBlitNearestLayerOpacity", Geometry::kNearest,
                                                         OpacityUse::kTaken, {Op::kLayerOpacity, kNo, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestLayerAlpha{"StretchBlitNearestLayerAlpha", Geometry::kNearest,
                                                       OpacityUse::kFull, {Op::kLayerAlpha, kNo, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestLayerAlphaOpacity{"StretchBlitNearestLayerAlphaOpacity",
                                                              Geometry::kNearest, OpacityUse::kTaken,
                                                              {Op::kLayerAlphaOpacity, kNo, kNo}};

// Points at the very objects the functions below pass on. A new description must be added here by
// hand: its drawing function works without the entry, but LayerSpanKernels would not list it.
constexpr const SpanKernelInfo* kMembers[] = {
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

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller frees nothing.
std::span<const SpanKernelInfo* const> kernels::LayerSpanKernels() { return kMembers; }

void BlitLayer(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // 255 accompanies OpacityUse::kFull in each kernel here that takes no opacity from its caller.
  kernels::RunTranslation(kBlitLayer, src, srcRect, dst, x, y, 255, clip);
}

void BlitLayerOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                      const CRect* clip) {
  // The caller's opacity is handed on unchanged; nothing at this level clamps it.
  kernels::RunTranslation(kBlitLayerOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void BlitLayerAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                    const CRect* clip) {
  kernels::RunTranslation(kBlitLayerAlpha, src, srcRect, dst, x, y, 255, clip);
}

void BlitLayerAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                           int opacity, const CRect* clip) {
  kernels::RunTranslation(kBlitLayerAlphaOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void StretchBlitNearestLayer(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                             const CRect* clip) {
  // RunStretch takes the destination before the source, the reverse of RunTranslation.
  kernels::RunStretch(kStretchBlitNearestLayer, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestLayerOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestLayerOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitNearestLayerAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                  const CRect* srcRect, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestLayerAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestLayerAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                         const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestLayerAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

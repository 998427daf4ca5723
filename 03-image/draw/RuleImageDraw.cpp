/*
 * Draws a picture, a colour rectangle or a pair of pictures through a grey mask as a transition
 * progresses. The entry points that take a mode and a kind settle the two ends of the progress
 * first with unmasked draws or nothing, then look up a blend operator and pass on to a nearest or
 * smooth handler. A handler checks its inputs, sets up a TransformedPlacement, and only then
 * builds the masked step, because the step needs the opacity that the setup works out. The
 * placement's Run picks the pixel loop. Translated Normal draws and translated fills skip Run and
 * call a kernel with the position and clip from the same placement.
 */
#include "03-image/draw/RuleImageDraw.h"

#include <string_view>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendSteps.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/ColorLoops.h"
#include "03-image/blend/WrapperOperators.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/draw/ImageKernelFamilies.h"
#include "03-image/draw/TransformedPlacement.h"

namespace {

// The threshold divides by the softness: below 1 it would divide by zero, so it counts as a hard edge.
int UsableSoftness(int softness) { return softness < 1 ? 1 : softness; }

// Tested before any placement is set up; a false result makes the caller return without drawing or
// reporting anything.
bool CanDrawMasked(const CTransform2D& transform, const CPixelBuffer& dst, const CPixelBuffer& src,
                   const CPixelBuffer& mask) {
  return transform.IsVisible() && dst.IsCreated() && src.IsCreated() && mask.IsCreated();
}

// Shared body of the one-picture handlers, which differ in sampling, operator and trace name. The
// clip comes before localClip here, while Setup and the cross-fade below take localClip first;
// both are plain rectangle pointers, so the compiler does not notice a swap.
void DrawImageMaskedThroughStep(std::string_view handler, PlacementSampling sampling, const CBlendOperator& op,
                                CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform,
                                const CRect* srcRect, const CRect* clip, const CRect* localClip,
                                const CPixelBuffer& mask, DrawPoint maskOffset, int softness, bool invert,
                                double progress) {
  if (!CanDrawMasked(transform, dst, src, mask)) {
    return;
  }
  TransformedPlacement placement;
  if (!placement.Setup(sampling, src, transform, srcRect, localClip, clip)) {
    return;
  }
  // The opacity is valid only after Setup has succeeded. By the mask formula, softness 64 at
  // progress 0.5 gives k = 1024 and off = 98304, so t runs from 0 at mask value 96 to 256 at 160:
  // an edge 64 steps wide.
  const MaskedDrawStep step(op, GetAlphaSource(0, placement.Opacity(), src.HasAlpha()), UsableSoftness(softness),
                            progress, invert);
  // The mask goes in as the second source of a two-source step, its offset counted from the
  // top-left of srcRect and not from that of the whole picture.
  placement.Run(handler, dst, src, mask, maskOffset, step);
}

// Shared body of the cross-fade handlers. The geometry, clip and opacity come from src1 alone;
// src2 and the mask are tied to it by their offsets, so both follow the same transform.
void DrawMaskedCrossFade(std::string_view handler, PlacementSampling sampling, const CBlendOperator& op,
                         CPixelBuffer& dst, const CPixelBuffer& src1, const CTransform2D& transform,
                         const CRect* srcRect, const CRect* localClip, const CRect* clip, const CPixelBuffer& src2,
                         DrawPoint src2Offset, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                         double progress) {
  // The second picture is an extra condition here because CanDrawMasked knows only one source.
  if (!CanDrawMasked(transform, dst, src1, mask) || !src2.IsCreated()) {
    return;
  }
  TransformedPlacement placement;
  if (!placement.Setup(sampling, src1, transform, srcRect, localClip, clip)) {
    return;
  }
  // One picture with alpha is enough to ask for an alpha source that allows for it. The step also
  // gets the two flags separately, so an opaque src1 can be paired with a src2 that has alpha.
  const bool hasAlpha = src1.HasAlpha() || src2.HasAlpha();
  const MaskedCrossFadeStep step(op, GetAlphaSource(0, placement.Opacity(), hasAlpha), UsableSoftness(softness),
                                 progress, src1.HasAlpha(), src2.HasAlpha());
  placement.Run(handler, dst, src1, src2, src2Offset, mask, maskOffset, step);
}

}  // namespace

// Samples the nearest pixel in every geometry class, whatever the operator.
void DrawImageMaskedNearest(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src,
                            const CTransform2D& transform, const CRect* srcRect, const CRect* clip,
                            const CRect* localClip, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                            bool invert, double progress) {
  DrawImageMaskedThroughStep("DrawImageMaskedNearest", PlacementSampling::kNearest, op, dst, src, transform, srcRect,
                             clip, localClip, mask, maskOffset, softness, invert, progress);
}

// Filters scaled and general placements but leaves translations unfiltered, so a picture that is
// only moved is placed by whole pixels.
void DrawImageMaskedSmooth(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src,
                           const CTransform2D& transform, const CRect* srcRect, const CRect* clip,
                           const CRect* localClip, const CPixelBuffer& mask, DrawPoint maskOffset, int softness,
                           bool invert, double progress) {
  DrawImageMaskedThroughStep("DrawImageMaskedSmooth", PlacementSampling::kBilinearUnlessTranslation, op, dst, src,
                             transform, srcRect, clip, localClip, mask, maskOffset, softness, invert, progress);
}

// Normal blending without filter. Translations go to a ready-made kernel; scaled and general
// transforms go through the same step as the other handlers, under this handler's trace name.
void DrawImageMaskedNormal(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform,
                           const CRect* srcRect, const CRect* clip, const CRect* localClip, const CPixelBuffer& mask,
                           DrawPoint maskOffset, int softness, bool invert, double progress) {
  constexpr std::string_view kHandler = "DrawImageMaskedNormal";
  // Classified without flips, just as Setup does by default, so the placement below is sure to
  // come out as a translation too.
  if (ClassifyTransform(transform, false, false) != DrawGeometry::kTranslation) {
    DrawImageMaskedThroughStep(kHandler, PlacementSampling::kNearest, GetBlendOperator(kBlendNormal, 0), dst, src,
                               transform, srcRect, clip, localClip, mask, maskOffset, softness, invert, progress);
    return;
  }
  // Needed only on the kernel path, since the step path above makes the same test itself.
  if (!CanDrawMasked(transform, dst, src, mask)) {
    return;
  }
  TransformedPlacement placement;
  // Nearest sampling makes Setup store a whole-pixel position for a translation, which X() and Y()
  // read below; a filtered setup would fill the floating-point rectangle instead.
  if (!placement.Setup(PlacementSampling::kNearest, src, transform, srcRect, localClip, clip)) {
    return;
  }
  // The member depends on whether the source has alpha and on the opacity. The clip handed over is
  // the effective one from the placement, so clip and localClip are not passed again.
  RunMaskedMember(GetMaskedFamily(), ChooseKernelMember(src.HasAlpha(), placement.Opacity(), false), kHandler, dst,
                  placement.X(), placement.Y(), src, srcRect, &placement.Clip(), mask, maskOffset.x, maskOffset.y,
                  UsableSoftness(softness), placement.Opacity(), invert, progress);
}

void DrawShapeImageF(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
                     const CRect* clip, const CRect* localClip, int mode, bool smooth, const CPixelBuffer& mask,
                     DrawPoint maskOffset, int softness, bool invert, int kind, double progress) {
  // The mask, its offset, the softness and invert play no part at this end, and the kind goes to
  // DrawImage unchecked.
  if (progress <= 0.0) {
    DrawImage(dst, src, transform, srcRect, mode, smooth, false, false, 0, kBlendNormal, kind, clip, localClip);
    return;
  }
  // An out-of-range kind stops here and draws nothing, so the operator lookup below sees only
  // kinds within the range. The other two entry points pass the kind to that lookup without such a
  // test.
  if (progress >= 1.0 || kind < kDrawKindKernels || kind > kDrawKindTarget) {
    return;
  }
  // The kernel path has no operator argument, so it serves only this kind with Normal mode and no
  // smoothing; any other combination needs the operator chosen below.
  if (kind == kDrawKindKernels && !smooth && mode == kBlendNormal) {
    DrawImageMaskedNormal(dst, src, transform, srcRect, clip, localClip, mask, maskOffset, softness, invert, progress);
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  if (smooth) {
    DrawImageMaskedSmooth(op, dst, src, transform, srcRect, clip, localClip, mask, maskOffset, softness, invert,
                          progress);
  } else {
    DrawImageMaskedNearest(op, dst, src, transform, srcRect, clip, localClip, mask, maskOffset, softness, invert,
                           progress);
  }
}

// Treats the mask as the picture being placed: its pixels supply the coverage, and the colour is
// supplied by the operator or the kernel.
void FillRectMaskedTransformed(const CBlendOperator& op, CPixelBuffer& dst, std::uint32_t color,
                               const CTransform2D& transform, int width, int height, const CPixelBuffer& mask,
                               int softness, double progress, const CRect* clip) {
  if (!transform.IsVisible() || !dst.IsCreated() || !mask.IsCreated()) {
    return;
  }
  CRect part;
  // Cuts the rectangle to the mask so that no mask pixel outside the image is read. A 100 × 50
  // rectangle with an 80 × 60 mask leaves 80 × 50; an empty overlap draws nothing.
  if (!CRect::Intersect(CRect{0, 0, width, height}, mask.GetBounds(), part)) {
    return;
  }
  softness = UsableSoftness(softness);
  TransformedPlacement placement;
  // The part already limits the source, so there is no local clip. The placement keeps a pointer
  // to part, which therefore has to live until the draw is done.
  if (!placement.Setup(PlacementSampling::kNearest, mask, transform, &part, nullptr, clip)) {
    return;
  }
  // Adding 1 lets opacity 255 keep the colour's alpha unchanged: 128 × 256 >> 8 is 128. Opacity
  // 127 halves it to 64, and small values can reach 0, as 1 × 101 >> 8 does.
  const int alpha = (static_cast<int>(color >> 24) * (placement.Opacity() + 1)) >> 8;
  if (placement.Geometry() == DrawGeometry::kTranslation) {
    RecordDrawChoice("FillRectMaskedTransformed", "translation", "FillMaskOp", alpha);
    // This kernel takes its weight from the colour's top byte, so the combined alpha replaces the
    // original one: 0x80FF0000 at opacity 127 becomes 0x40FF0000.
    FillMaskOp(dst, &placement.Clip(), placement.X(), placement.Y(), mask, &part,
               (color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24), softness, progress, op);
  } else if (alpha > 0) {
    // The colour goes in unscaled here because the combined alpha travels separately, in the alpha
    // source given to Run. Passing the placement's opacity there instead would lose the colour's
    // own alpha.
    const MaskColorOperator masked(op, color, softness, progress);
    placement.Run("FillRectMaskedTransformed", dst, mask, GetAlphaSource(0, alpha, false), masked);
  }
}

void DrawImageMaskedTransformed(CPixelBuffer& dst, std::uint32_t color, const CTransform2D& transform, int width,
                                int height, const CPixelBuffer& mask, DrawPoint /*maskOffset*/, int softness,
                                double progress, int kind, int mode, const CRect* clip) {
  // Fills the full width × height, without the cut to the mask's size that applies once the
  // progress is above 0.
  if (progress <= 0.0) {
    FillRectTransformed(dst, transform, color, width, height, mode, kind, clip);
    return;
  }
  // Returns before the operator lookup, so the kind does not matter at this end.
  if (progress >= 1.0) {
    return;
  }
  FillRectMaskedTransformed(GetBlendOperatorForTarget(kind, mode), dst, color, transform, width, height, mask, softness,
                            progress, clip);
}

void DrawMaskedCrossFadeNearest(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src1,
                                const CTransform2D& transform, const CRect* srcRect, const CRect* localClip,
                                const CRect* clip, const CPixelBuffer& src2, DrawPoint src2Offset,
                                const CPixelBuffer& mask, DrawPoint maskOffset, int softness, double progress) {
  DrawMaskedCrossFade("DrawMaskedCrossFadeNearest", PlacementSampling::kNearest, op, dst, src1, transform, srcRect,
                      localClip, clip, src2, src2Offset, mask, maskOffset, softness, progress);
}

void DrawMaskedCrossFadeSmooth(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& src1,
                               const CTransform2D& transform, const CRect* srcRect, const CRect* localClip,
                               const CRect* clip, const CPixelBuffer& src2, DrawPoint src2Offset,
                               const CPixelBuffer& mask, DrawPoint maskOffset, int softness, double progress) {
  DrawMaskedCrossFade("DrawMaskedCrossFadeSmooth", PlacementSampling::kBilinearUnlessTranslation, op, dst, src1,
                      transform, srcRect, localClip, clip, src2, src2Offset, mask, maskOffset, softness, progress);
}

// The progress is split into three cases, and only the middle one reads the mask or looks up an
// operator. The pictures change roles at the ends: src1 alone at 0, src2 alone at 1.
void DrawUniversalTransitionFrame(CPixelBuffer& dst, const CPixelBuffer& src1, const CTransform2D& transform,
                                  const CRect* srcRect, const CRect* localClip, const CRect* clip, int mode,
                                  bool smooth, const CPixelBuffer& src2, DrawPoint src2Offset, const CPixelBuffer& mask,
                                  DrawPoint maskOffset, int softness, int kind, double progress) {
  if (progress <= 0.0) {
    DrawImage(dst, src1, transform, srcRect, mode, smooth, false, false, 0, kBlendNormal, kind, clip, localClip);
    return;
  }
  // srcRect is not passed on because it selects a part of src1; src2 is placed by its offset under
  // the same transform and clips.
  if (progress >= 1.0) {
    DrawSecondPicture(dst, src2, transform, src2Offset, mode, smooth, kind, clip, localClip);
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  if (smooth) {
    DrawMaskedCrossFadeSmooth(op, dst, src1, transform, srcRect, localClip, clip, src2, src2Offset, mask, maskOffset,
                              softness, progress);
  } else {
    DrawMaskedCrossFadeNearest(op, dst, src1, transform, srcRect, localClip, clip, src2, src2Offset, mask, maskOffset,
                               softness, progress);
  }
}

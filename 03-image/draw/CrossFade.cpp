/*
 * Mixes two pictures, or a picture and a colour, by a progress value and places the result through
 * a transform. DrawCrossFade and DrawFadeToColor hand the end points to the ordinary draws and
 * leave the values in between to the handlers. A handler sets up one TransformedPlacement from the
 * first (or only) picture, reads the opacity from it, and then runs a kernel member or an operator
 * loop. The second picture gets no placement of its own in the mix; its offset, in the local space
 * of the first, goes along to the loop.
 */
#include "03-image/draw/CrossFade.h"

#include <string_view>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendSteps.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/WrapperOperators.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/draw/ImageKernelFamilies.h"
#include "03-image/draw/TransformedPlacement.h"

namespace {

// Both edges of an axis get the same offset: {0, 0, 100, 50} moved by (-30, 10) becomes {-30, 10,
// 70, 60}. The edges go through AddOffset because a plain + on ints is undefined when it
// overflows.
CRect MoveRect(const CRect& rect, int dx, int dy) {
  return CRect{AddOffset(rect.left, dx), AddOffset(rect.top, dy), AddOffset(rect.right, dx),
               AddOffset(rect.bottom, dy)};
}

// The mix of two pictures through the multi-source loops, with the operator weighted by the opacity and the
// pictures' alpha.
void CrossFadeThroughStep(std::string_view handler, PlacementSampling sampling, const CBlendOperator& op,
                          CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect, const CRect* localClip,
                          const CRect* clip, const CPixelBuffer& second, double progress, const CTransform2D& transform,
                          DrawPoint offset) {
  // The second picture has to be checked here, since Setup below is given only the first.
  if (!transform.IsVisible() || !dst.IsCreated() || !first.IsCreated() || !second.IsCreated()) {
    return;
  }
  TransformedPlacement placement;
  if (!placement.Setup(sampling, first, transform, srcRect, localClip, clip)) {
    return;
  }
  // Alpha in either picture is enough to make the mixed pixel's alpha count, so the alpha source
  // is chosen from both flags together, while the step also gets each flag by itself.
  const bool hasAlpha = first.HasAlpha() || second.HasAlpha();
  const CrossFadeStep step(op, GetAlphaSource(0, placement.Opacity(), hasAlpha), progress, first.HasAlpha(),
                           second.HasAlpha());
  placement.Run(handler, dst, first, second, offset, step);
}

}  // namespace

// The offset counts in local units, before the transform: under a scale of 2, an offset of (10, 0)
// moves the picture 20 destination pixels to the right.
CTransform2D TransformAtOffset(const CTransform2D& transform, DrawPoint offset) {
  CTransform2D moved = transform;
  // With no offset the copy goes back uncomposed, so its numbers stay exactly those given.
  if (offset.x == 0 && offset.y == 0) {
    return moved;
  }
  CPlacement2D placement(offset.x, offset.y);
  moved.Compose(placement.GetTransform());
  return moved;
}

// The transform moves forward by the offset and the local clip moves back by it, so the clip still
// covers the same destination area. With offset (30, 0), a local clip {40, 0, 90, 50} becomes {10,
// 0, 60, 50} in the second picture's coordinates. The other clip is passed on unchanged.
void DrawSecondPicture(CPixelBuffer& dst, const CPixelBuffer& second, const CTransform2D& transform, DrawPoint offset,
                       int mode, bool smooth, int kind, const CRect* clip, const CRect* localClip) {
  CRect movedClip;
  if (localClip != nullptr) {
    movedClip = MoveRect(*localClip, NegateOffset(offset.x), NegateOffset(offset.y));
  }
  // The null source rectangle selects the whole picture. movedClip is passed only when a local
  // clip came in; otherwise its initial value would act as a clip instead of meaning none.
  DrawImage(dst, second, TransformAtOffset(transform, offset), nullptr, mode, smooth, false, false, 0, kBlendNormal,
            kind, clip, localClip != nullptr ? &movedClip : nullptr);
}

// The cross-fade kernels are used for translations alone. A scaled or general transform goes
// through the operator loops with the normal operator, under the same handler name.
void CrossFadeNormal(CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect, const CRect* localClip,
                     const CRect* clip, const CPixelBuffer& second, double progress, const CTransform2D& transform,
                     DrawPoint offset) {
  if (ClassifyTransform(transform, false, false) != DrawGeometry::kTranslation) {
    CrossFadeThroughStep("CrossFadeNormal", PlacementSampling::kNearest, GetBlendOperator(kBlendNormal, 0), dst, first,
                         srcRect, localClip, clip, second, progress, transform, offset);
    return;
  }
  if (!transform.IsVisible() || !dst.IsCreated() || !first.IsCreated() || !second.IsCreated()) {
    return;
  }
  TransformedPlacement placement;
  if (!placement.Setup(PlacementSampling::kNearest, first, transform, srcRect, localClip, clip)) {
    return;
  }
  const bool hasAlpha = first.HasAlpha() || second.HasAlpha();
  // The final false rules out a Half member, so the choice rests on alpha and opacity. The clip is
  // passed by address, so placement must stay alive until the call returns.
  RunCrossFadeMember(GetCrossFadeFamily(), ChooseKernelMember(hasAlpha, placement.Opacity(), false), "CrossFadeNormal",
                     dst, placement.X(), placement.Y(), first, srcRect, &placement.Clip(), second, offset.x, offset.y,
                     placement.Opacity(), progress);
}

void CrossFadeWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect,
                           const CRect* localClip, const CRect* clip, const CPixelBuffer& second, double progress,
                           const CTransform2D& transform, DrawPoint offset) {
  CrossFadeThroughStep("CrossFadeWithOperator", PlacementSampling::kNearest, op, dst, first, srcRect, localClip, clip,
                       second, progress, transform, offset);
}

// Differs from CrossFadeWithOperator in the sampling and the recorded name. It asks for kBilinear,
// not the kBilinearUnlessWholePixel that smooth draws in DrawImage use.
void CrossFadeSmoothWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CPixelBuffer& first,
                                 const CRect* srcRect, const CRect* localClip, const CRect* clip,
                                 const CPixelBuffer& second, double progress, const CTransform2D& transform,
                                 DrawPoint offset) {
  CrossFadeThroughStep("CrossFadeSmoothWithOperator", PlacementSampling::kBilinear, op, dst, first, srcRect, localClip,
                       clip, second, progress, transform, offset);
}

void DrawCrossFade(CPixelBuffer& dst, const CPixelBuffer& first, const CRect* srcRect, const CRect* localClip,
                   const CRect* clip, int mode, bool smooth, const CPixelBuffer& second, int kind, double progress,
                   const CTransform2D& transform, DrawPoint offset) {
  // The end points are handled before the kind check below; DrawImage makes the same range check
  // itself. Here the second picture is not touched, so it need not even be created.
  if (progress <= 0.0) {
    DrawImage(dst, first, transform, srcRect, mode, smooth, false, false, 0, kBlendNormal, kind, clip, localClip);
    return;
  }
  if (progress >= 1.0) {
    DrawSecondPicture(dst, second, transform, offset, mode, smooth, kind, clip, localClip);
    return;
  }
  // A kind outside the range draws nothing, and must be turned away before an operator is looked
  // up for it.
  if (kind < kDrawKindKernels || kind > kDrawKindTarget) {
    return;
  }
  // One combination has kernels: the kernel kind, unsmoothed, in normal mode. Anything else needs
  // the operator that belongs to its kind and mode.
  if (kind == kDrawKindKernels && !smooth && mode == kBlendNormal) {
    CrossFadeNormal(dst, first, srcRect, localClip, clip, second, progress, transform, offset);
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  if (smooth) {
    CrossFadeSmoothWithOperator(op, dst, first, srcRect, localClip, clip, second, progress, transform, offset);
  } else {
    CrossFadeWithOperator(op, dst, first, srcRect, localClip, clip, second, progress, transform, offset);
  }
}

namespace {

// The picture's part of {0, 0, width, height} when its top-left lies at offset: in the picture's own pixels, within
// its bounds; the transform then places that part.
CRect PicturePart(const CPixelBuffer& src, int width, int height, DrawPoint offset) {
  // The rectangle is moved into the picture's pixels and cut to its bounds. For a 100 by 50
  // rectangle, offset (-20, 10) and a 200 by 200 picture, {0, 0, 100, 50} becomes {20, -10, 120,
  // 40} and is cut to {20, 0, 120, 40}. Without an overlap there is nothing to place, so callers
  // test the part for emptiness first.
  CRect part;
  CRect::Intersect(MoveRect(CRect{0, 0, width, height}, NegateOffset(offset.x), NegateOffset(offset.y)),
                   src.GetBounds(), part);
  return part;
}

// The transform that places that part.
CTransform2D PicturePlacement(const CTransform2D& transform, const CRect& part, DrawPoint offset) {
  // Adding the part's corner to the offset gives its local position: in the example above, (20 -
  // 20, 0 + 10) is (0, 10).
  return TransformAtOffset(transform, DrawPoint{AddOffset(part.left, offset.x), AddOffset(part.top, offset.y)});
}

}  // namespace

void FadeToColorWithOperator(const CBlendOperator& op, CPixelBuffer& dst, std::uint32_t color, int width, int height,
                             const CRect* clip, const CPixelBuffer& src, double progress, const CTransform2D& transform,
                             DrawPoint offset) {
  if (!transform.IsVisible() || !dst.IsCreated() || !src.IsCreated()) {
    return;
  }
  const CRect part = PicturePart(src, width, height, offset);
  if (part.IsEmpty()) {
    return;
  }
  TransformedPlacement placement;
  // No local clip is needed, because the part already keeps the draw inside the rectangle.
  if (!placement.Setup(PlacementSampling::kNearest, src, PicturePlacement(transform, part, offset), &part, nullptr,
                       clip)) {
    return;
  }
  // The colour's alpha scales the whole draw.
  const int strength = (static_cast<int>(color >> 24) * (placement.Opacity() + 1)) >> 8;
  // The + 1 lets full opacity keep the alpha exactly: 128 * 256 >> 8 is 128, while opacity 127
  // gives 128 * 128 >> 8 = 64. At strength 0 the draw is skipped.
  if (strength > 0) {
    // The operator takes the colour and the progress, so Run needs just the one picture.
    const MixedSourceOperator mixed(op, color, progress);
    placement.Run("FadeToColorWithOperator", dst, src, GetAlphaSource(0, strength, src.HasAlpha()), mixed);
  }
}

void DrawFadeToColor(CPixelBuffer& dst, std::uint32_t color, const CTransform2D& transform, int width, int height,
                     const CPixelBuffer& src, double progress, int kind, int mode, const CRect* clip,
                     DrawPoint offset) {
  if (progress <= 0.0) {
    // Without an offset the rectangle itself serves as the source rectangle, not cut to the
    // picture here. With one, the part and its shifted transform are worked out as for the mix.
    if (offset.x == 0 && offset.y == 0) {
      const CRect whole{0, 0, width, height};
      DrawImage(dst, src, transform, &whole, mode, false, false, false, 0, kBlendNormal, kind, clip, nullptr);
      return;
    }
    const CRect part = PicturePart(src, width, height, offset);
    if (!part.IsEmpty()) {
      DrawImage(dst, src, PicturePlacement(transform, part, offset), &part, mode, false, false, false, 0, kBlendNormal,
                kind, clip, nullptr);
    }
    return;
  }
  // The fill covers the whole rectangle wherever the picture lies, so neither src nor offset
  // matters here.
  if (progress >= 1.0) {
    FillRectTransformed(dst, transform, color, width, height, mode, kind, clip);
    return;
  }
  FadeToColorWithOperator(GetBlendOperatorForTarget(kind, mode), dst, color, width, height, clip, src, progress,
                          transform, offset);
}

/*
 * Draws a node's picture giving way to a second one by cutting the area along three rectangles
 * (node's picture, other picture, mask) and choosing a drawer for each region by which of them
 * cover it. Mask and other picture are resolved, prepared and released together; in DrawEffect a
 * null one counts as an empty rectangle, so its regions vanish. GetValue gives the progress, and
 * OutsideMaskWeights turns it into the fixed weights used beyond the mask.
 */
#include "10-action/transition/CUniversalTransitAction.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/RuleImageDraw.h"
#include "10-action/transition/CTransitionContext.h"

namespace {

constexpr int kUniversalTransitActionFileId = 20405;
constexpr CTransitPicture::ErrorLines kPictureLines{kUniversalTransitActionFileId, 131, 139, 147};
constexpr CTransitPicture::ErrorLines kMaskLines{kUniversalTransitActionFileId, 155, 163, 171};
constexpr int kUniversalTransitActionRangeLine = 61;
constexpr int kFadeLine = 67;

// Every piece of the area that none of the cut rectangles covers.
template <class Draw>
void ForEachPieceOutside(const CRect& area, const CRect& cut1, const CRect& cut2, Draw draw) {
  // The first cut leaves at most four pieces, and each is cut again by cut2. Callers pass an empty
  // cut2 to cut by one rectangle only.
  CRect first[4];
  for (int i = 0, n = SubtractRectPieces(area, cut1, first); i < n; ++i) {
    CRect second[4];
    for (int j = 0, m = SubtractRectPieces(first[i], cut2, second); j < m; ++j) {
      draw(second[j]);
    }
  }
}

CRect Overlap(const CRect& a, const CRect& b) {
  CRect out;
  CRect::Intersect(a, b, out);
  return out;
}

// The shift brings the fixed-point value to a scale of 255: 24576 >> 8 is 96, a weight of about
// 0.38. OutsideMaskWeights relies on the clamp, as its values run past both ends.
double Weight(std::int64_t scaled) { return std::clamp(static_cast<double>(scaled >> 8) / 255.0, 0.0, 1.0); }

}  // namespace

CUniversalTransitAction::CUniversalTransitAction(std::uint32_t time, CScriptValue picture, std::int32_t imageX,
                                                 std::int32_t imageY, CScriptValue mask, std::int32_t maskX,
                                                 std::int32_t maskY, double begin, double end, EasingCurve curve,
                                                 std::int32_t fade)
    : CTransitBase(time, std::move(picture), DrawPoint{imageX, imageY}, begin, end, curve, kPictureLines,
                   kUniversalTransitActionRangeLine),
      mask_(std::move(mask), DrawPoint{maskX, maskY}, kMaskLines),
      fade_(fade) {
  // OutsideMaskWeights divides by the fade, which rules out 0.
  if (fade < 1 || fade > 255) {
    RaiseInternalError(kUniversalTransitActionFileId, kFadeLine);
  }
}

std::string CUniversalTransitAction::DescribeFields() const {
  return DescribeTransit() + " mask=" + mask_.GetArgument().ToDebugString() +
         " at=" + std::to_string(mask_.GetOffset().x) + "," + std::to_string(mask_.GetOffset().y) +
         " fade=" + std::to_string(fade_);
}

// With fade 64, k is 1024 and span 320. At progress 0.875 other is 24576 and own 39936: weights of
// about 0.38 and 0.61, which need not add up to 1. At 0.5 they clamp to 0 and 1, so the node's
// picture stays whole here until late.
CUniversalTransitAction::Weights CUniversalTransitAction::OutsideMaskWeights(std::int32_t fade, double progress) {
  const std::int64_t k = 65536 / fade;
  const std::int64_t span = fade + 256;
  const std::int64_t other = -TruncToInt64((1.0 - progress) * static_cast<double>(span) * k - 65536.0);
  const std::int64_t own = 255 * k - TruncToInt64(static_cast<double>(span) * progress * k - 65536.0);
  return Weights{Weight(other), Weight(own)};
}

void CUniversalTransitAction::ResolvePictures(CNodeBase& node) {
  mask_.Resolve(node);
  picture_.Resolve(node);
}

void CUniversalTransitAction::ReleasePictures() {
  mask_.Release();
  picture_.Release();
}

void CUniversalTransitAction::Prepare(const CTransform2D& transform) {
  // Kept in a variable so that both calls run: joined directly by ||, a change in the first would
  // leave the second unprepared.
  const bool pictureChanged = picture_.Prepare(transform);
  MarkIfPicturesChanged(mask_.Prepare(transform) || pictureChanged);
}

void CUniversalTransitAction::DrawEffect(CPixelBuffer& target, const CShownPicture& shown,
                                         const CTransform2D& transform, const CRect& clip, int blendMode,
                                         bool blendFlag, std::uint32_t, int, int drawMode) {
  const double p = GetValue();
  const CPixelBuffer* other = picture_.Get();
  const CPixelBuffer* mask = mask_.Get();
  const CRect own = DrawnArea(shown.picture, shown.source);
  // The drawers that mix the node's picture with another take it as it shows.
  CRect source;
  // With neither mask nor other picture, source stays empty but goes unread: only DrawOwnPiece
  // draws then, and it takes shown.
  const CPixelBuffer& picture = mask != nullptr || other != nullptr ? Unmirrored(shown, source) : shown.picture;
  const CRect otherArea = other != nullptr ? picture_.GetBounds() : CRect{};
  const CRect maskArea = mask != nullptr ? mask_.GetBounds() : CRect{};
  const DrawPoint offset = picture_.GetOffset();
  const DrawPoint maskOffset = mask_.GetOffset();
  const Weights weights = mask != nullptr ? OutsideMaskWeights(fade_, p) : Weights{p, 1.0 - p};

  if (mask != nullptr) {
    if (other != nullptr) {
      // With the node's picture over columns 0..100, the other over 50..150 and the mask over
      // 0..80, this draws 50..80. The passes below take 0..50 through the mask, 80..100 as a
      // cross-fade and 100..150 as the other picture alone.
      const CRect all = Overlap(Overlap(own, otherArea), maskArea);
      if (!all.IsEmpty()) {
        DrawUniversalTransitionFrame(target, picture, transform, &source, &all, &clip, blendMode, blendFlag, *other,
                                     offset, *mask, maskOffset, fade_, drawMode, p);
      }
    }
    ForEachPieceOutside(Overlap(own, maskArea), otherArea, CRect{}, [&](const CRect& piece) {
      DrawShapeImageF(target, picture, transform, &source, &clip, &piece, blendMode, blendFlag, *mask, maskOffset,
                      fade_, false, drawMode, p);
    });
    if (other != nullptr) {
      // The other picture appears where the node's picture goes: the mask read inverted, the progress reversed.
      const CTransform2D placed = TransformAtOffset(transform, offset);
      // The mask's place seen from the other picture: a mask at 30 and a picture at 50 give -20.
      const DrawPoint maskFromOther{AddOffset(maskOffset.x, NegateOffset(offset.x)),
                                    AddOffset(maskOffset.y, NegateOffset(offset.y))};
      ForEachPieceOutside(Overlap(otherArea, maskArea), own, CRect{}, [&](const CRect& piece) {
        // Moves the piece into the other picture's coordinates. Widening before the minus keeps
        // the most negative offset from overflowing.
        const CRect local = MoveRect(piece, -std::int64_t{offset.x}, -std::int64_t{offset.y});
        DrawShapeImageF(target, *other, placed, nullptr, &clip, &local, blendMode, blendFlag, *mask, maskFromOther,
                        fade_, true, drawMode, 1.0 - p);
      });
    }
  }
  if (other != nullptr) {
    // Without a mask nothing is cut away and the weights are p and 1 - p: a plain cross-fade.
    ForEachPieceOutside(Overlap(own, otherArea), maskArea, CRect{}, [&](const CRect& piece) {
      DrawCrossFade(target, picture, &source, &piece, &clip, blendMode, blendFlag, *other, drawMode, weights.other,
                    transform, offset);
    });
  }
  // The weight multiplies the opacity the node already has, in a copy, because the other picture's
  // pass below starts from transform again.
  CTransform2D fading = transform;
  fading.opacity *= weights.own;
  ForEachPieceOutside(own, otherArea, maskArea, [&](const CRect& piece) {
    DrawOwnPiece(target, shown, fading, piece, clip, blendMode, blendFlag, drawMode);
  });
  if (other != nullptr) {
    CTransform2D appearing = transform;
    appearing.opacity *= weights.other;
    ForEachPieceOutside(otherArea, own, maskArea, [&](const CRect& piece) {
      DrawSecondPicture(target, *other, appearing, offset, blendMode, blendFlag, drawMode, &clip, &piece);
    });
  }
}

void CUniversalTransitAction::DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                                             std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                                             int drawMode) {
  // The other picture plays no part in a fill.
  if (const CPixelBuffer* mask = mask_.Get()) {
    DrawImageMaskedTransformed(target, color, transform, width, height, *mask, mask_.GetOffset(), fade_, GetValue(),
                               drawMode, blendMode, &clip);
  }
}

/*
 * Cross-fades a node's picture, or a plain fill, into a second picture. DrawEffect splits the
 * surface into three parts: where only the node's picture lies, where only the second lies, and
 * where they overlap. The first two are drawn with scaled opacity, and the overlap is mixed in one
 * pass. The geometry, timing and picture handling come from the base class.
 */
#include "10-action/transition/CTransitAction.h"

#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawImage.h"

namespace {

constexpr CTransitPicture::ErrorLines kLines{20403, 118, 126, 134};
constexpr int kTransitActionRangeLine = 52;

}  // namespace

CTransitAction::CTransitAction(std::uint32_t time, CScriptValue picture, std::int32_t imageX, std::int32_t imageY,
                               double begin, double end, EasingCurve curve)
    : CTransitBase(time, std::move(picture), DrawPoint{imageX, imageY}, begin, end, curve, kLines,
                   kTransitActionRangeLine) {}

void CTransitAction::DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                                const CRect& clip, int blendMode, bool blendFlag, std::uint32_t, int, int drawMode) {
  const double x = GetValue();
  const CPixelBuffer* other = picture_.Get();
  const CRect area = DrawnArea(shown.picture, shown.source);
  const CRect otherArea = other != nullptr ? picture_.GetBounds() : CRect{};
  const DrawPoint offset = picture_.GetOffset();
  if (x <= 0.0) {
    // The node's picture alone, whole, as the node draws it: nothing jumps when the cross-fade starts or ends there.
    DrawOwnPiece(target, shown, transform, area, clip, blendMode, blendFlag, drawMode);
    return;
  }
  CRect pieces[4];

  CTransform2D fading = transform;
  // At x 0.25 the parts that only the node's picture covers keep 0.75 of their opacity, and those
  // of the second picture alone get 0.25.
  fading.opacity *= 1.0 - x;
  // One rectangle taken out of another leaves at most four pieces. With no second picture
  // otherArea is empty, so the whole area fades here and the method then returns.
  for (int i = 0, n = SubtractRectPieces(area, otherArea, pieces); i < n; ++i) {
    DrawOwnPiece(target, shown, fading, pieces[i], clip, blendMode, blendFlag, drawMode);
  }
  if (other == nullptr) {
    return;
  }
  CTransform2D appearing = transform;
  appearing.opacity *= x;
  for (int i = 0, n = SubtractRectPieces(otherArea, area, pieces); i < n; ++i) {
    DrawSecondPicture(target, *other, appearing, offset, blendMode, blendFlag, drawMode, &clip, &pieces[i]);
  }
  CRect both;
  // The overlap needs a drawer of its own: two separate draws at half opacity would cover just
  // 0.75 of the background and let the rest shine through.
  if (!CRect::Intersect(area, otherArea, both)) {
    return;
  }
  // A copy, because Unmirrored takes the rectangle by reference and shown is const. From x 1 on
  // the picture is passed as it is, which saves making a mirrored copy.
  CRect source = shown.source;
  const CPixelBuffer& picture = x < 1.0 ? Unmirrored(shown, source) : shown.picture;
  DrawCrossFade(target, picture, &source, &both, &clip, blendMode, blendFlag, *other, drawMode, x, transform, offset);
}

void CTransitAction::DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                                    std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                                    int drawMode) {
  if (const CPixelBuffer* other = picture_.Get()) {
    // The share is turned round because this drawer fades towards the color: at value 0.25 it gets
    // 0.75.
    DrawFadeToColor(target, color, transform, width, height, *other, 1.0 - GetValue(), drawMode, blendMode, &clip,
                    picture_.GetOffset());
  }
}

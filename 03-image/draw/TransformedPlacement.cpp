/*
 * Turns a transform and a source rectangle into a ready placement, then draws one, two or three
 * sources with it. Setup classifies the transform and fills only the fields that its class needs;
 * GetLoop turns class and filter into one of five loops, and each Run overload calls the matching
 * variant. Setup must have returned true before a Run or an accessor is used. The source rectangle
 * and clip are kept as pointers, so the caller's rectangles must outlive the last Run. Run changes
 * nothing in the placement, so it can be repeated.
 */
#include "03-image/draw/TransformedPlacement.h"

#include "03-image/blend/OperatorLoops.h"
#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawChoiceTrace.h"

// What is filled depends on the class: an unfiltered translation gets bounds_, a filtered
// translation or a scale gets boundsF_, and a general transform gets quad_. Reading a field of
// another class yields a default or the value of an earlier setup.
bool TransformedPlacement::Setup(PlacementSampling sampling, const CPixelBuffer& src, const CTransform2D& transform,
                                 const CRect* srcRect, const CRect* localClip, const CRect* clip, bool flipX,
                                 bool flipY) {
  srcRect_ = srcRect;
  clip_ = clip;
  geometry_ = ClassifyTransform(transform, flipX, flipY);
  // Starts from the requested sampling; only the translation case below can switch the filter off
  // again.
  filtered_ = sampling != PlacementSampling::kNearest;
  switch (geometry_) {
    case DrawGeometry::kTranslation:
      // Neither of these samplings filters a translation, so the whole-pixel preparation is enough
      // and no fractional position is kept.
      if (sampling == PlacementSampling::kNearest || sampling == PlacementSampling::kBilinearUnlessTranslation) {
        filtered_ = false;
        return PrepareTransformedDraw(opacity_, srcRect, bounds_, src, transform, localClip, clip, effectiveClip_);
      }
      // The remaining samplings need the fractional position, either to filter with it or to find
      // out whether there is a fraction at all.
      if (!PrepareTransformedDrawF(opacity_, srcRect, boundsF_, src, transform, localClip, clip, effectiveClip_)) {
        return false;
      }
      // The test also receives the left and top of bounds_, which the plain blit reads once the
      // filter is off. A position of 10.0, 20.0 can thus be blitted, while 10.5 keeps the filter.
      // Plain kBilinear skips the test and stays filtered.
      if (sampling == PlacementSampling::kBilinearUnlessWholePixel &&
          IsWholePixelPosition(boundsF_, bounds_.left, bounds_.top)) {
        filtered_ = false;
      }
      return true;
    case DrawGeometry::kScaled:
      return PrepareTransformedDrawF(opacity_, srcRect, boundsF_, src, transform, localClip, clip, effectiveClip_);
    case DrawGeometry::kGeneral:
      break;
  }
  // The destination clip is not part of this setup: QuadParams adds clip_ at draw time, and
  // effectiveClip_ is not filled for quads. Flips are passed on only here, as the other two
  // classes have no argument for them.
  return quad_.Setup(filtered_, opacity_, localClip, srcRect, src, transform, flipX, flipY);
}

// The general class is tested first because a filtered quad must not fall into the stretch loop. A
// filtered translation does use that loop, since only boundsF_ holds its fractional position.
TransformedPlacement::Loop TransformedPlacement::GetLoop() const {
  if (geometry_ == DrawGeometry::kGeneral) {
    return filtered_ ? Loop::kQuadBilinear : Loop::kQuad;
  }
  if (filtered_) {
    return Loop::kStretchBilinear;
  }
  return geometry_ == DrawGeometry::kTranslation ? Loop::kBlit : Loop::kStretchNearest;
}

// Moves an offset that counts from the source rectangle's corner into the first source's
// coordinates: with left 32 and offset 5 the result is 37. Without a source rectangle the corner
// is 0, 0. The result points to the image and does not own it.
StepSource TransformedPlacement::Displaced(const CPixelBuffer& image, DrawPoint offset) const {
  // The loops displace against the first source's own pixel coordinates.
  const int left = srcRect_ != nullptr ? srcRect_->left : 0;
  const int top = srcRect_ != nullptr ? srcRect_->top : 0;
  return StepSource{&image, AddOffset(left, offset.x), AddOffset(top, offset.y)};
}

// The opacity is only recorded in the trace here. The weight that reaches the pixels is the one in
// alpha, so the caller has to build it from Opacity().
void TransformedPlacement::Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& src,
                               const CAlphaSource& alpha, const CBlendOperator& op) const {
  const std::string_view geometry = GeometryName();
  switch (GetLoop()) {
    case Loop::kBlit:
      RecordDrawChoice(handler, geometry, "BlitOp", opacity_);
      return BlitOp(dst, &effectiveClip_, bounds_.left, bounds_.top, src, srcRect_, alpha, op);
    case Loop::kStretchNearest:
      RecordDrawChoice(handler, geometry, "StretchBlitNearestOp", opacity_);
      return StretchBlitNearestOp(dst, &effectiveClip_, &boundsF_, src, srcRect_, alpha, op);
    case Loop::kStretchBilinear:
      RecordDrawChoice(handler, geometry, "StretchBlitBilinearOp", opacity_);
      return StretchBlitBilinearOp(dst, &effectiveClip_, &boundsF_, src, srcRect_, alpha, op);
    case Loop::kQuad:
      RecordDrawChoice(handler, geometry, "QuadBlitOp", opacity_);
      return QuadBlitOp(QuadParams(dst, src), alpha, op);
    case Loop::kQuadBilinear:
      RecordDrawChoice(handler, geometry, "QuadBlitBilinearOp", opacity_);
      return QuadBlitBilinearOp(QuadParams(dst, src), srcRect_, alpha, op);
  }
}

// The step carries the operator and the weight, so neither is an argument here. The masked
// one-picture draw comes this way with the mask as the second source.
void TransformedPlacement::Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& first,
                               const CPixelBuffer& second, DrawPoint offset, const CBlendStep2& step) const {
  const StepSource other = Displaced(second, offset);
  const std::string_view geometry = GeometryName();
  switch (GetLoop()) {
    case Loop::kBlit:
      RecordDrawChoice(handler, geometry, "BlitStep2", opacity_);
      return BlitStep2(dst, &effectiveClip_, bounds_.left, bounds_.top, first, srcRect_, other, step);
    case Loop::kStretchNearest:
      RecordDrawChoice(handler, geometry, "StretchBlitNearestStep2", opacity_);
      return StretchBlitNearestStep2(dst, &effectiveClip_, &boundsF_, first, srcRect_, other, step);
    case Loop::kStretchBilinear:
      RecordDrawChoice(handler, geometry, "StretchBlitBilinearStep2", opacity_);
      return StretchBlitBilinearStep2(dst, &effectiveClip_, &boundsF_, first, srcRect_, other, step);
    case Loop::kQuad:
      RecordDrawChoice(handler, geometry, "QuadBlitStep2", opacity_);
      return QuadBlitStep2(QuadParams(dst, first), other, step);
    case Loop::kQuadBilinear:
      RecordDrawChoice(handler, geometry, "QuadBlitBilinearStep2", opacity_);
      return QuadBlitBilinearStep2(QuadParams(dst, first), srcRect_, other, step);
  }
}

// Second and third source are displaced independently, both from the same source rectangle corner.
// The cross-fade passes the second picture and then the mask, an order its step relies on.
void TransformedPlacement::Run(std::string_view handler, CPixelBuffer& dst, const CPixelBuffer& first,
                               const CPixelBuffer& second, DrawPoint secondOffset, const CPixelBuffer& third,
                               DrawPoint thirdOffset, const CBlendStep3& step) const {
  const StepSource other = Displaced(second, secondOffset);
  const StepSource mask = Displaced(third, thirdOffset);
  const std::string_view geometry = GeometryName();
  switch (GetLoop()) {
    case Loop::kBlit:
      RecordDrawChoice(handler, geometry, "BlitStep3", opacity_);
      return BlitStep3(dst, &effectiveClip_, bounds_.left, bounds_.top, first, srcRect_, other, mask, step);
    case Loop::kStretchNearest:
      RecordDrawChoice(handler, geometry, "StretchBlitNearestStep3", opacity_);
      return StretchBlitNearestStep3(dst, &effectiveClip_, &boundsF_, first, srcRect_, other, mask, step);
    case Loop::kStretchBilinear:
      RecordDrawChoice(handler, geometry, "StretchBlitBilinearStep3", opacity_);
      return StretchBlitBilinearStep3(dst, &effectiveClip_, &boundsF_, first, srcRect_, other, mask, step);
    case Loop::kQuad:
      RecordDrawChoice(handler, geometry, "QuadBlitStep3", opacity_);
      return QuadBlitStep3(QuadParams(dst, first), other, mask, step);
    case Loop::kQuadBilinear:
      RecordDrawChoice(handler, geometry, "QuadBlitBilinearStep3", opacity_);
      return QuadBlitBilinearStep3(QuadParams(dst, first), srcRect_, other, mask, step);
  }
}

/*
 * Carries the timing, second picture and geometry of a transition between two pictures. Begin
 * resolves the second picture and marks the node, Step marks it again whenever the value moves,
 * and Prepare does so when the second picture itself has changed. Finish releases the pictures and
 * the mirrored copy before the base class ends the effect. Subclasses add the drawing and can
 * override ResolvePictures and ReleasePictures, which Begin and Finish call.
 */
#include "10-action/transition/CTransitBase.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/Fraction.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "09-scene/node/CImageNodeBase.h"

CTransitBase::CTransitBase(std::uint32_t time, CScriptValue picture, DrawPoint offset, double begin, double end,
                           EasingCurve curve, const CTransitPicture::ErrorLines& lines, int rangeLine)
    : picture_(std::move(picture), offset, lines),
      begin_(begin),
      end_(end),
      progress_(1, time, curve),
      lastValue_(begin) {
  if (!IsFraction(begin) || !IsFraction(end)) {
    RaiseInternalError(lines.fileId, rangeLine);
  }
}

// The copy gets a progress built from pitch, total and curve, without the elapsed time, and is
// bound to no node; its own Begin has to run before it can mark one.
CTransitBase::CTransitBase(const CTransitBase& other)
    : CDrawEffectAction(other),
      picture_(other.picture_),
      begin_(other.begin_),
      end_(other.end_),
      progress_(other.progress_.GetPitch(), other.progress_.GetTotal(), other.progress_.GetCurve()),
      lastValue_(other.begin_) {}

std::string CTransitBase::DescribeTransit() const {
  return "time=" + std::to_string(progress_.GetTotal()) + " image=" + picture_.GetArgument().ToDebugString() +
         " at=" + std::to_string(picture_.GetOffset().x) + "," + std::to_string(picture_.GetOffset().y) +
         " begin=" + std::to_string(begin_) + " end=" + std::to_string(end_) +
         " step=" + GetEasingName(progress_.GetCurve());
}

bool CTransitBase::Begin(CNodeBase& node) {
  // Begin marks the node itself, so Step needs to mark it only once the value has moved away from
  // begin_.
  lastValue_ = begin_;
  node_ = &node;
  ResolvePictures(node);
  node.SetChanged();
  return true;
}

void CTransitBase::ResolvePictures(CNodeBase& node) { picture_.Resolve(node); }

void CTransitBase::ReleasePictures() { picture_.Release(); }

void CTransitBase::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  const double value = GetValue();
  if (value != lastValue_) {
    lastValue_ = value;
    node.SetChanged();
  }
}

void CTransitBase::Finish(CNodeBase& node) {
  ReleasePictures();
  unmirrored_.Release();
  // From here on a Prepare that finds a changed picture marks nothing.
  node_ = nullptr;
  CDrawEffectAction::Finish(node);
}

void CTransitBase::Prepare(const CTransform2D& transform) { MarkIfPicturesChanged(picture_.Prepare(transform)); }

void CTransitBase::MarkIfPicturesChanged(bool changed) {
  // The node's draw rect and pixels take in the second picture, which another node or the cache owns.
  if (changed && node_ != nullptr) {
    node_->SetChanged();
  }
}

CRect CTransitBase::DrawnArea(const CPixelBuffer& picture, const CRect& source) {
  if (!source.IsEmpty()) {
    // Moved to the origin, as the drawn area is in the node's local space: the source 10,20,110,70
    // gives 0,0,100,50. An empty source stands for the whole picture.
    return CRect{0, 0, source.right - source.left, source.bottom - source.top};
  }
  return picture.GetBounds();
}

bool CTransitBase::KeepsOpaqueArea(const CPixelBuffer& picture, const CRect& source, const CTransform2D&) {
  if (const CPixelBuffer* other = picture_.Get()) {
    // The value plays no part here, since the overlap is mixed in one pass and an opaque second
    // picture over exactly the same area leaves no uncovered edge.
    return !other->HasAlpha() && DrawnArea(picture, source) == picture_.GetBounds();
  }
  // With nothing to change into, the node's picture just fades out, and above 0 the background
  // shows through.
  return GetValue() == 0.0;
}

// Without a second picture, nothing of the node is left to hit once the value reaches 1.
bool CTransitBase::KeepsHitArea(const CTransform2D&) { return picture_.IsPresent() || GetValue() < 1.0; }

void CTransitBase::ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) {
  out = CRect{0, 0, width, height};
  if (limit != nullptr) {
    CRect::Intersect(out, *limit, out);
  }
  if (picture_.Get() != nullptr) {
    // The limit cuts the node's own area alone. A 100 by 100 node with the limit 0,0,50,50 and a
    // second picture at 20,20,120,120 gives 0,0,120,120.
    out = CRect::Union(out, picture_.GetBounds());
  }
}

void CTransitBase::DrawOwnPiece(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                                const CRect& piece, const CRect& clip, int blendMode, bool blendFlag, int drawMode) {
  DrawImagePiece(target, shown.picture, transform, &shown.source, &piece, blendMode, blendFlag, shown.flipH,
                 shown.flipV, 0, kBlendNormal, drawMode, &clip);
}

void CTransitBase::GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) {
  const CRect area = DrawnArea(picture, source);
  // The area starts at 0,0, so its right and bottom serve as width and height.
  ExpandRect(out, area.right, area.bottom, nullptr);
}

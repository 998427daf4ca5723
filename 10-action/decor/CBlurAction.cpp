/*
 * Draws an image node's picture through a cached blur. Step advances the progress and marks the
 * node changed; Prepare turns the progress into the current radii and, when an input differs from
 * the last build, has Rebuild fill final_. DrawEffect then draws final_, or the plain picture when
 * there is no blur to show. The area queries read the same radii, so Prepare has to run before
 * them and before the draw, or they answer for an earlier progress. Begin binds the action to its
 * node, and Finish unbinds it and frees the buffers.
 */
#include "10-action/decor/CBlurAction.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/Fraction.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/kernels/BlurKernels.h"
#include "09-scene/node/CImageNodeBase.h"
#include "10-action/PictureNodeTypes.h"
#include "10-action/ShownPictureCopy.h"

namespace {

constexpr int kBlurActionFileId = 20407;
constexpr int kRangeLine = 47;
constexpr int kNodeLine = 112;
constexpr int kTypeLine = 158;
constexpr int kBufferLine = 171;

// A radius as the passes take it: a negative one blurs nothing, a huge one as far as they reach.
std::int32_t UsableRadius(std::int32_t radius) { return std::clamp(radius, 0, kMaxBlurRadius); }

// The buffer at the size (kept when it has it already); false when that size cannot be made.
bool EnsureSize(CPixelBuffer& buffer, std::int64_t width, std::int64_t height) {
  // A kept buffer still holds the pixels of the last build, so the passes must overwrite it
  // completely.
  if (buffer.IsCreated() && buffer.GetWidth() == width && buffer.GetHeight() == height) {
    return true;
  }
  // The size is tested in 64 bits before the casts, which could otherwise cut a huge size down to
  // a small valid one.
  return CPixelBuffer::IsAllowedSize(width, height) &&
         buffer.Create(static_cast<int>(width), static_cast<int>(height)) == CPixelBuffer::kCreateOk;
}

using BlurPass = void (*)(CPixelBuffer&, int, int, const CPixelBuffer&, const CRect*, int, int);

struct BlurPasses {
  BlurPass horizontal;
  BlurPass vertical;
};

// The constructor does not check the type, so an unknown one raises its error here, at the first
// rebuild.
BlurPasses PassesOf(std::int32_t type) {
  switch (type) {
    case CBlurAction::kBox:
      return {BlurBoxH, BlurBoxV};
    case CBlurAction::kStack:
      return {BlurTentH, BlurTentV};
    case CBlurAction::kGaus:
      return {BlurTent2H, BlurTent2V};
    default:
      RaiseInternalError(kBlurActionFileId, kTypeLine);
  }
}

}  // namespace

CBlurAction::CBlurAction(std::uint32_t time, std::int32_t type, bool overflow, std::int32_t wBegin, std::int32_t hBegin,
                         std::int32_t wEnd, std::int32_t hEnd, double beginValue, double endValue, EasingCurve curve)
    : type_(type),
      overflow_(overflow),
      wBegin_(wBegin),
      hBegin_(hBegin),
      wEnd_(wEnd),
      hEnd_(hEnd),
      beginValue_(beginValue),
      endValue_(endValue),
      progress_(1, time, curve) {
  if (!IsFraction(beginValue) || !IsFraction(endValue)) {
    RaiseInternalError(kBlurActionFileId, kRangeLine);
  }
}

// The progress is built anew from pitch, total and curve, so the copy starts with no time elapsed.
// Members missing from this list take their defaults; the buffers and the node are not shared with
// the source.
CBlurAction::CBlurAction(const CBlurAction& other)
    : CDrawEffectAction(other),
      type_(other.type_),
      overflow_(other.overflow_),
      wBegin_(other.wBegin_),
      hBegin_(other.hBegin_),
      wEnd_(other.wEnd_),
      hEnd_(other.hEnd_),
      beginValue_(other.beginValue_),
      endValue_(other.endValue_),
      progress_(other.progress_.GetPitch(), other.progress_.GetTotal(), other.progress_.GetCurve()) {}

std::string CBlurAction::DescribeFields() const {
  return "time=" + std::to_string(progress_.GetTotal()) + " type=" + std::to_string(type_) +
         " overflow=" + (overflow_ ? "true" : "false") + " w=" + std::to_string(wBegin_) + ".." +
         std::to_string(wEnd_) + " h=" + std::to_string(hBegin_) + ".." + std::to_string(hEnd_) +
         " step=" + GetEasingName(progress_.GetCurve());
}

bool CBlurAction::Begin(CNodeBase& node) {
  value_ = beginValue_;
  node_ = &node;
  // Clearing this makes the next Prepare build afresh, even if picture, rectangle and radii match
  // those of an earlier run.
  hasBuilt_ = false;
  forceRebuild_ = false;
  radiusX_ = 0;
  radiusY_ = 0;
  node.SetChanged();
  return true;
}

void CBlurAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  const double value = progress_.TweenReal(beginValue_, endValue_);
  // A step that leaves the value where it was does not mark the node as changed.
  if (value != value_) {
    value_ = value;
    node.SetChanged();
  }
}

void CBlurAction::Finish(CNodeBase& node) {
  intermediate_.Destroy();
  final_.Destroy();
  shown_.Destroy();
  hasBuilt_ = false;
  builtImage_ = nullptr;
  node_ = nullptr;
  CDrawEffectAction::Finish(node);
}

void CBlurAction::Prepare(const CTransform2D&) {
  radiusX_ = UsableRadius(progress_.TweenInt(wEnd_, wBegin_));
  radiusY_ = UsableRadius(progress_.TweenInt(hEnd_, hBegin_));
  // With no node bound the cast gives null, and the first half of the test raises the error before
  // node_ is read.
  auto* image = dynamic_cast<CImageNodeBase*>(node_);
  if (image == nullptr || !IsPictureNodeType(node_->GetTypeCode())) {
    RaiseInternalError(kBlurActionFileId, kNodeLine);
  }
  const CPixelBuffer* picture = image->GetImage();
  const CRect source = image->GetSourceRect();
  // The picture is compared by address, not by its pixels. When the same buffer gets new content,
  // Invalidate must set forceRebuild_, or the old blur stays on screen.
  if (hasBuilt_ && !forceRebuild_ && picture == builtImage_ && radiusX_ == builtRadiusX_ && radiusY_ == builtRadiusY_ &&
      source == builtSource_) {
    return;
  }
  forceRebuild_ = false;
  hasBuilt_ = true;
  builtImage_ = picture;
  builtRadiusX_ = radiusX_;
  builtRadiusY_ = radiusY_;
  builtSource_ = source;
  // With both radii 0 nothing is built and final_ may still hold an earlier blur; DrawEffect tests
  // IsEmpty itself and passes over it.
  if (!IsEmpty() && picture != nullptr && picture->IsCreated()) {
    Rebuild(*picture, source);
  }
}

void CBlurAction::Rebuild(const CPixelBuffer& image, const CRect& source) {
  const BlurPasses passes = PassesOf(type_);
  // Subtracting in 64 bits keeps far apart edges from overflowing.
  const std::int64_t width = std::int64_t{source.right} - source.left;
  const std::int64_t height = std::int64_t{source.bottom} - source.top;
  if (width <= 0 || height <= 0) {
    // Without final_, DrawEffect falls back to drawing the unblurred picture.
    final_.Destroy();
    return;
  }
  // A source rectangle reaching past the picture shows nothing there: the blur spreads the picture into that
  // clear part as into the spill around it (the passes read only inside the picture).
  const CPixelBuffer* from = &image;
  CRect fromRect = source;
  CRect inside;
  // A source rectangle wholly inside the picture is blurred straight from it, and the copy of an
  // earlier build is freed.
  if (CRect::Intersect(source, image.GetBounds(), inside) && inside == source) {
    shown_.Destroy();
  } else {
    if (!CopyShownPicture(CShownPicture{image, source}, shown_)) {
      RaiseGraphicError(kBlurActionFileId, kBufferLine);
    }
    from = &shown_;
    fromRect = shown_.GetBounds();
  }
  // A spilling blur grows by the current radius on each side: the picture's origin lies at the radii. The buffers
  // hold exactly what the passes write, so that a draw filtering at the edge of the blurred picture reads nothing
  // that no pass wrote (a buffer kept for the largest radii held such pixels past the current ones).
  const int flags = overflow_ ? kBlurExpand : 0;
  const int x = overflow_ ? radiusX_ : 0;
  const int y = overflow_ ? radiusY_ : 0;
  // A 100 x 50 source with radii 4 and 3 and overflow gives a final_ of 108 x 56 with the
  // picture's origin at (4, 3). The intermediate is 108 x 50, since the pass across adds columns
  // but no rows.
  const std::int64_t builtWidth = width + 2 * std::int64_t{x};
  const std::int64_t builtHeight = height + 2 * std::int64_t{y};
  const bool twoPasses = radiusX_ >= 1 && radiusY_ >= 1;
  if (!twoPasses) {
    intermediate_.Destroy();
  }
  if (!EnsureSize(final_, builtWidth, builtHeight) || (twoPasses && !EnsureSize(intermediate_, builtWidth, height))) {
    RaiseGraphicError(kBlurActionFileId, kBufferLine);
  }
  // The spill fades out around the picture, so it needs an alpha channel even when the picture has
  // none.
  const bool alpha = overflow_ || from->HasAlpha();
  final_.SetHasAlpha(alpha);
  intermediate_.SetHasAlpha(alpha);
  if (twoPasses) {
    // The rows blurred across, then down into the rows the spill adds.
    passes.horizontal(intermediate_, x, 0, *from, &fromRect, radiusX_, flags);
    passes.vertical(final_, 0, y, intermediate_, nullptr, radiusY_, flags);
  } else if (radiusX_ >= 1) {
    passes.horizontal(final_, x, 0, *from, &fromRect, radiusX_, flags);
  } else {
    // Prepare does not call Rebuild with both radii 0, so the vertical radius is at least 1 here.
    passes.vertical(final_, 0, y, *from, &fromRect, radiusY_, flags);
  }
}

bool CBlurAction::KeepsOpaqueArea(const CPixelBuffer&, const CRect&, const CTransform2D&) {
  // A spill blends the picture's edges with the clear area around them, so opaque pixels there do
  // not stay opaque.
  return !overflow_ || IsEmpty();
}

CRect CBlurAction::Spread(const CRect& limit) const {
  return CRect{ClampToInt32(std::int64_t{limit.left} - radiusX_), ClampToInt32(std::int64_t{limit.top} - radiusY_),
               ClampToInt32(std::int64_t{limit.right} + radiusX_), ClampToInt32(std::int64_t{limit.bottom} + radiusY_)};
}

void CBlurAction::ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) {
  // The rectangle is relative to the picture's own origin, so a spill makes left and top negative:
  // radii 4 and 3 on 100 x 50 give (-4, -3, 104, 53). A limit of (10, 10, 20, 20) then narrows
  // this to (6, 7, 24, 23).
  out = overflow_ ? CRect{-radiusX_, -radiusY_, width + radiusX_, height + radiusY_} : CRect{0, 0, width, height};
  if (limit != nullptr) {
    CRect::Intersect(out, Spread(*limit), out);
  }
}

void CBlurAction::GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) {
  // An empty source rectangle stands for the whole picture. The result starts from 0, not from the
  // source's own position.
  if (!source.IsEmpty()) {
    ExpandRect(out, source.right - source.left, source.bottom - source.top, nullptr);
  } else {
    ExpandRect(out, picture.GetWidth(), picture.GetHeight(), nullptr);
  }
}

void CBlurAction::DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                             const CRect& clip, int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode,
                             int drawMode) {
  if (IsEmpty() || !final_.IsCreated()) {
    DrawImage(target, shown.picture, transform, &shown.source, blendMode, blendFlag, shown.flipH, shown.flipV,
              tintColor, tintMode, drawMode, &clip, nullptr);
    return;
  }
  CTransform2D shifted = transform;
  if (overflow_) {
    CTransform2D back;
    // The picture's origin lies at the radii inside final_, so the draw moves back by as much to
    // keep the picture in place. Opposite margins are equally wide, so the same shift holds when
    // the picture is mirrored.
    back.m20 = -radiusX_;
    back.m21 = -radiusY_;
    shifted.Compose(back);
  }
  // No source rectangle is passed, because final_ already holds just the source part and its
  // spill.
  DrawImage(target, final_, shifted, nullptr, blendMode, blendFlag, shown.flipH, shown.flipV, tintColor, tintMode,
            drawMode, &clip, nullptr);
}

void CBlurAction::DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                                 std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                                 int drawMode) {
  FillRectTransformed(target, transform, color, width, height, blendMode, drawMode, &clip);
}

/*
 * Plays the "Main" action of a cached animation definition as a timed row of pictures, using the
 * interval and loop setting given to the constructor. Reset acquires the definition and rewinds;
 * Update adds time to elapsed_ while the node is active; Prepare turns that time into a frame
 * index and swaps the picture when the index differs from shownFrame_. Drawing, hit testing and
 * the draw rectangle then work from picture_ and the origin stored with it. The definition and the
 * picture are both borrowed from caches, and a non-null pointer marks something still to be given
 * back.
 */
#include "09-scene/node/CAnimationExNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "09-scene/animation/CAnimationDef.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/node/AnimationPlayback.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/tasks/ActionCodes.h"

namespace {

// Passed to ReportLoadError, where the two line values tell a failed load in Resume from one at a
// frame change.
constexpr int kAnimationExNodeFileId = 20007;
constexpr int kResumeLoadLine = 377;
constexpr int kFrameLoadLine = 500;
constexpr int kCachePriority = 1000;

}  // namespace

// Only stores the settings. The definition is not acquired until Reset, so until then the node has
// no frames.
CAnimationExNode::CAnimationExNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath definition,
                                   double interval, bool keep, bool loop, int blendMode, std::uint8_t sampling)
    : CImageNodeBase(x, y, depth, blendMode, sampling),
      definitionPath_(std::move(definition)),
      interval_(interval),
      loop_(loop),
      keepInCache_(keep) {}

// The definition and picture pointers stay null in the copy: copied, they would make both nodes
// give back what only one of them took.
CAnimationExNode::CAnimationExNode(const CAnimationExNode& other)
    : CImageNodeBase(other),
      definitionPath_(other.definitionPath_),
      interval_(other.interval_),
      loop_(other.loop_),
      keepInCache_(other.keepInCache_) {}

// A non-null definition_ means one Acquire is still open. Exceptions are swallowed because one
// leaving a destructor would end the program.
CAnimationExNode::~CAnimationExNode() {
  ReleasePicture();
  if (definition_ != nullptr) {
    try {
      GetAnimationDefCache().Release(definitionPath_);
    } catch (...) {
    }
  }
}

// Clearing the pointer makes a second call do nothing, so a picture is given back once per load.
void CAnimationExNode::ReleasePicture() {
  if (picture_ != nullptr) {
    GetImageCache().Release(picture_);
    picture_ = nullptr;
  }
}

void CAnimationExNode::Reset() {
  finished_ = false;
  elapsed_ = 0.0;
  // Acquired only when none is held, so repeated resets still need a single Release. It must come
  // before SelectFrame, which does nothing without a definition.
  if (definition_ == nullptr) {
    definition_ = &GetAnimationDefCache().Acquire(definitionPath_, GetLanguageLevel());
  }
  SelectFrame();
  CImageNodeBase::Reset();
}

void CAnimationExNode::StopAllActions() {
  ReleasePicture();
  if (definition_ != nullptr) {
    // Cleared before the release: should Release throw, the destructor will not release the same
    // definition again.
    definition_ = nullptr;
    GetAnimationDefCache().Release(definitionPath_);
  }
  CImageNodeBase::StopAllActions();
}

void CAnimationExNode::Update(std::uint32_t ms) {
  // Time stands still while the node is inactive. No frame is chosen here, so several updates
  // before one Prepare can skip frames.
  if (IsActive()) {
    elapsed_ += ms;
  }
  CImageNodeBase::Update(ms);
}

void CAnimationExNode::Prepare(const CTransform2D& parentMatrix) {
  SelectFrame();
  CImageNodeBase::Prepare(parentMatrix);
}

void CAnimationExNode::SelectFrame() {
  if (finished_ || definition_ == nullptr) {
    return;
  }
  const CAnimationAction* action = definition_->FindAction("Main");
  if (action == nullptr || action->frames.empty()) {
    return;
  }
  // With an interval of 100 and 4 frames, 950 ms gives step 9: looping shows frame 9 % 4 = 1,
  // otherwise the last frame, 3, is shown. An interval that cannot be stepped stays on frame 0.
  std::uint32_t d = animation::IsSteppable(interval_) ? animation::TruncUnsigned(elapsed_ / interval_) : 0;
  const std::size_t count = action->frames.size();
  if (d >= count) {
    if (loop_) {
      d = static_cast<std::uint32_t>(d % count);
    } else {
      // Later calls return at the top, so the last frame stays until Reset clears the flag.
      finished_ = true;
      d = static_cast<std::uint32_t>(count - 1);
    }
  }
  const auto index = static_cast<std::int32_t>(d);
  // The start value -1 matches no index, so the first selection always gets past this test.
  if (index == shownFrame_) {
    return;
  }
  shownFrame_ = index;
  SetChanged();
  ReleasePicture();
  const auto* imageFrame = dynamic_cast<const CAnimationImageFrame*>(action->frames[d].get());
  const CAnimationImage* image = imageFrame != nullptr ? definition_->FindImage(imageFrame->GetImageName()) : nullptr;
  // A frame that is no image frame, or names an unknown image, shows nothing. Its path is cleared
  // too, so that Resume does not bring back the previous picture.
  if (image == nullptr) {
    framePath_ = CPath();
    return;
  }
  framePath_ = image->path;
  originX_ = image->originX;
  originY_ = image->originY;
  picture_ = GetImageCache().Load(framePath_, nullptr, keepInCache_, kCachePriority);
  // After a failed load the node draws nothing. shownFrame_ is already set, so the load is not
  // repeated on every Prepare.
  if (picture_ == nullptr) {
    ReportLoadError(kAnimationExNodeFileId, kFrameLoadLine, 0);
  }
}

// Gives the picture back but keeps framePath_, from which Resume loads it again.
void CAnimationExNode::Suspend() {
  if (!IsSuspended() && picture_ != nullptr) {
    GetImageCache().ReleaseByName(framePath_, nullptr);
    picture_ = nullptr;
  }
  CImageNodeBase::Suspend();
}

void CAnimationExNode::Resume() {
  if (IsSuspended() && picture_ == nullptr && !framePath_.GetText().empty()) {
    picture_ = GetImageCache().Load(framePath_, nullptr, true, kCachePriority);
    if (picture_ == nullptr) {
      // Returning here skips the base class's Resume, so the node does not resume without its
      // picture.
      ReportLoadError(kAnimationExNodeFileId, kResumeLoadLine, 0);
      return;
    }
  }
  CImageNodeBase::Resume();
}

void CAnimationExNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
}

void CAnimationExNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
  if (picture_ != nullptr) {
    picture_->GetSize(*width, *height);
  }
}

// Places the picture so that its origin falls on the node's origin: a 64x48 picture with origin
// (32, 40) covers -32 to 32 across and -40 to 8 down.
void CAnimationExNode::GetDrawRect(CRect* rect) {
  if (picture_ == nullptr) {
    *rect = CRect();
    return;
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  GetImageSize(&w, &h);
  *rect = CRect{-originX_, -originY_, w - originX_, h - originY_};
}

bool CAnimationExNode::IsOpaqueUnder(const CTransform2D& /*parentMatrix*/) { return false; }

// Zero also stands for a missing definition or action, so callers need only this one test before
// working out the sequence length.
std::size_t CAnimationExNode::CountedFrames(std::int32_t kind) const {
  if (!IsActive() || (kind != kChannelAll && kind != kChannelEffect) || definition_ == nullptr) {
    return 0;
  }
  const CAnimationAction* action = definition_->FindAction("Main");
  return action != nullptr ? action->frames.size() : 0;
}

bool CAnimationExNode::IsActing(std::int32_t kind) {
  if (CImageNodeBase::IsActing(kind)) {
    return true;
  }
  const std::size_t frames = CountedFrames(kind);
  return frames > 0 &&
         animation::IsSequenceActing(loop_, finished_, elapsed_, animation::SequenceLength(interval_, frames));
}

bool CAnimationExNode::TestActionFlag(std::int32_t kind) {
  if (CImageNodeBase::TestActionFlag(kind)) {
    return true;
  }
  const std::size_t frames = CountedFrames(kind);
  return frames > 0 &&
         animation::IsSequenceActing(loop_, finished_, elapsed_, animation::SequenceLength(interval_, frames));
}

// The longer wait wins: with 300 ms left in the base class's actions and 500 ms in the sequence,
// the result is 500.
std::uint32_t CAnimationExNode::GetRestActionTime(std::int32_t kind) {
  const std::uint32_t base = CImageNodeBase::GetRestActionTime(kind);
  const std::size_t frames = CountedFrames(kind);
  if (frames == 0) {
    return base;
  }
  return std::max(
      base, animation::SequenceRestTime(loop_, finished_, elapsed_, animation::SequenceLength(interval_, frames)));
}

bool CAnimationExNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  if (!TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  CRect draw;
  GetDrawRect(&draw);
  // The two false arguments are the mirror flags; they must agree with those DrawSelf passes, or
  // hits would be tested against a differently turned picture.
  return animation::HitTestFrame(transform, draw, picture_, false, false, GetHitMode(), force, x, y);
}

void CAnimationExNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                                std::int32_t flags) {
  if (picture_ == nullptr) {
    return;
  }
  // Uses the same origin as GetDrawRect, so the painted area and the reported one agree.
  const CTransform2D transform = animation::OriginShifted(PaintMatrix(parentMatrix), originX_, originY_);
  DrawImage(target, *picture_, transform, nullptr, GetBlendMode(), GetSampling() == kSamplingBilinear, false, false,
            GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
}

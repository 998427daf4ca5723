/*
 * Plays a named action of a cached animation definition, choosing the frame from a millisecond
 * clock. Update or UpdateActions advances the clock, depending on the language level, and Prepare
 * calls SelectFrame, which turns the clock into a frame and loads its picture if the image
 * differs. Request switches to another action by resetting the playing state, which the next
 * SelectFrame picks up. Drawing, bounds and hit testing share picture_, frameImage_ and the two
 * flip flags. frameImage_ points into the definition, so it must not outlive the hold on it.
 */
#include "09-scene/node/CAnimationNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/animation/CAnimationDef.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/node/AnimationPlayback.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/tasks/ActionCodes.h"

namespace {

constexpr int kAnimationNodeFileId = 20005;
constexpr int kAnimationNodeResumeLoadLine = 464;
constexpr int kAnimationNodeFrameLoadLine = 652;
constexpr int kAnimationNodeCachePriority = 1000;
constexpr std::int32_t kWholeMillisecondLevel = 500;
constexpr std::int32_t kScaledClockLevel = 600;

}  // namespace

CAnimationNode::CAnimationNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath definition, int blendMode,
                               std::uint8_t sampling)
    : CImageNodeBase(x, y, depth, blendMode, sampling), definitionPath_(std::move(definition)) {}

// Leaves the definition, picture and playing state at their defaults. The copy must acquire its
// own definition in Reset, because each node releases what it holds.
CAnimationNode::CAnimationNode(const CAnimationNode& other)
    : CImageNodeBase(other),
      definitionPath_(other.definitionPath_),
      keepInCache_(other.keepInCache_),
      syncMode_(other.syncMode_) {}

CAnimationNode::~CAnimationNode() {
  ReleasePicture();
  if (definition_ != nullptr) {
    // A destructor cannot pass an error on.
    try {
      GetAnimationDefCache().Release(definitionPath_);
    } catch (...) {
    }
  }
}

// Unlike Request, this leaves clock_ and the chosen action as they are. The definition is acquired
// before SelectFrame, which would otherwise find no action and mark the node finished.
void CAnimationNode::Reset() {
  finished_ = false;
  if (definition_ == nullptr) {
    definition_ = &GetAnimationDefCache().Acquire(definitionPath_, GetLanguageLevel());
  }
  SelectFrame();
  CImageNodeBase::Reset();
}

void CAnimationNode::ReleasePicture() {
  if (picture_ != nullptr) {
    GetImageCache().Release(picture_);
    picture_ = nullptr;
  }
}

void CAnimationNode::ClearFrame() {
  ReleasePicture();
  // Marks a change only if a frame was showing, so clearing a blank node again causes no redraw.
  if (frameImage_ != nullptr) {
    frameImage_ = nullptr;
    SetChanged();
  }
}

void CAnimationNode::StopAllActions() {
  ReleasePicture();
  if (definition_ != nullptr) {
    // Both pointers are dropped before the release: frameImage_ belongs to the definition, and a
    // null definition_ keeps the destructor from releasing a second time if Release throws.
    definition_ = nullptr;
    frameImage_ = nullptr;
    GetAnimationDefCache().Release(definitionPath_);
  }
  CImageNodeBase::StopAllActions();
}

void CAnimationNode::Update(std::uint32_t ms) {
  // The level tests here and in UpdateActions exclude each other, so a stretch of time passed to
  // both is counted once.
  if (GetLanguageLevel() < kScaledClockLevel && IsActive()) {
    clock_ += ms;
  }
  CImageNodeBase::Update(ms);
}

void CAnimationNode::UpdateActions(std::uint32_t ms) {
  if (GetLanguageLevel() >= kScaledClockLevel && IsActive()) {
    clock_ += ms;
  }
  CImageNodeBase::UpdateActions(ms);
}

void CAnimationNode::Prepare(const CTransform2D& parentMatrix) {
  SelectFrame();
  CImageNodeBase::Prepare(parentMatrix);
}

void CAnimationNode::Request(const CScriptCommand& message) {
  if (definition_ == nullptr) {
    return;
  }
  const CAnimationAction* action = definition_->FindAction(message.GetName());
  // An unknown name leaves the current action playing undisturbed.
  if (action == nullptr) {
    return;
  }
  // These fields go together. A set finished_ would stop SelectFrame at once, an old lastFrame_
  // would hold the new action at a late frame, and shownFrame_ = -1 makes even a restart of the
  // same action count as a new frame.
  finished_ = false;
  clock_ = 0;
  shownFrame_ = -1;
  actionName_ = message.GetName();
  lastChangeTime_ = 0;
  lastFrame_ = 0;
  repeatCount_ = 0;
}

const CAnimationAction* CAnimationNode::FindPlayedAction() const {
  return definition_ != nullptr ? definition_->FindAction(actionName_) : nullptr;
}

// Below level 500 an interval of 33.7 counts as 33. The sequence length is worked out from this
// value too, so the end of the action agrees with the frames shown.
double CAnimationNode::FrameInterval(const CAnimationAction& action) const {
  if (GetLanguageLevel() < kWholeMillisecondLevel && std::isfinite(action.interval)) {
    return std::trunc(action.interval);
  }
  return action.interval;
}

void CAnimationNode::SelectFrame() {
  if (finished_) {
    return;
  }
  const CAnimationAction* action = FindPlayedAction();
  if (action == nullptr || action->frames.empty()) {
    // Nothing to play: finished and blank.
    finished_ = true;
    ClearFrame();
    return;
  }
  const double a = FrameInterval(*action);
  std::uint32_t d = 0;
  if (animation::IsSteppable(a)) {
    const double c = static_cast<double>(clock_) / a;
    d = animation::TruncUnsigned(c);
    // Smoothing may step on early once a frame has been up for half an interval, or three quarters
    // if it has been selected only once. With interval 100, clock 160, last change at 100 and
    // lastFrame_ 1, a repeated frame gives e = 50 + 60 = 110, so g = trunc(1 + 1.6 - 0.5) = 2, 40
    // ms early. With repeatCount_ 0, e = 85 and g = 1, so the frame stays.
    if (syncMode_ == kSyncSmooth && d == lastFrame_) {
      const int shift = repeatCount_ == 0 ? 2 : 1;
      const double e =
          static_cast<double>(animation::TruncUnsigned(a) >> shift) + static_cast<double>(clock_ - lastChangeTime_);
      const std::uint32_t g = animation::TruncUnsigned(std::trunc(e / a) + c - 0.5);
      d = std::max(d, g);
    }
  }
  // Never steps back: after an early move to 2 at 160 ms, the plain division at 170 ms still gives
  // 1. lastFrame_ is kept before the wrap below, so it goes on growing through the loops of a
  // repeating action.
  d = std::max(d, lastFrame_);
  repeatCount_ = d == lastFrame_ ? repeatCount_ + 1 : 0;
  lastFrame_ = d;
  const std::size_t count = action->frames.size();
  // With 4 frames, step 5 becomes frame 1 when the action repeats; otherwise the last frame, 3, is
  // held and playing ends.
  if (d >= count) {
    if (action->repeat) {
      d = static_cast<std::uint32_t>(d % count);
    } else {
      finished_ = true;
      d = static_cast<std::uint32_t>(count - 1);
    }
  }
  const auto index = static_cast<std::int32_t>(d);
  if (index == shownFrame_ && actionName_ == shownAction_) {
    return;
  }
  // Noted even when the new frame uses the same image, since smoothing measures how long the
  // current frame has been up.
  lastChangeTime_ = clock_;
  shownAction_ = actionName_;
  shownFrame_ = index;
  const CAnimationFrame& frame = *action->frames[d];
  const CAnimationImage* image = nullptr;
  const auto* imageFrame = dynamic_cast<const CAnimationImageFrame*>(&frame);
  if (imageFrame != nullptr) {
    image = definition_->FindImage(imageFrame->GetImageName());
  }
  // A frame without a known image blanks the node, though the action goes on playing.
  if (image == nullptr) {
    ClearFrame();
    return;
  }
  if (image != frameImage_) {
    SetChanged();
    frameImage_ = image;
    frameFlipH_ = imageFrame->GetFlipH();
    frameFlipV_ = imageFrame->GetFlipV();
    ReleasePicture();
    picture_ = GetImageCache().Load(image->path, nullptr, keepInCache_, kAnimationNodeCachePriority);
    // frameImage_ is already set, so a failed load is not tried again while the following frames
    // use the same image; the node draws nothing meanwhile.
    if (picture_ == nullptr) {
      ReportLoadError(kAnimationNodeFileId, kAnimationNodeFrameLoadLine, 0);
    }
    return;
  }
  // Neighbouring frames may share an image and differ only in mirroring. The loaded picture is
  // then kept and just the flips are brought up to date.
  SetMarking(frameFlipH_, imageFrame->GetFlipH());
  SetMarking(frameFlipV_, imageFrame->GetFlipV());
}

// frameImage_ survives the suspension and tells Resume which picture to load.
void CAnimationNode::Suspend() {
  if (!IsSuspended() && picture_ != nullptr && frameImage_ != nullptr) {
    GetImageCache().ReleaseByName(frameImage_->path, nullptr);
    picture_ = nullptr;
  }
  CImageNodeBase::Suspend();
}

void CAnimationNode::Resume() {
  if (IsSuspended() && picture_ == nullptr && frameImage_ != nullptr) {
    picture_ = GetImageCache().Load(frameImage_->path, nullptr, true, kAnimationNodeCachePriority);
    if (picture_ == nullptr) {
      ReportLoadError(kAnimationNodeFileId, kAnimationNodeResumeLoadLine, 0);
      // Leaves before the base class's Resume, so the node does not resume without its picture.
      return;
    }
  }
  CImageNodeBase::Resume();
}

void CAnimationNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
}

void CAnimationNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
  if (picture_ != nullptr) {
    picture_->GetSize(*width, *height);
  }
}

// Mirroring moves the origin to the other side: in a picture 64 wide, originX 20 becomes 64 - 20 =
// 44. The size counts as 0 without a picture, so callers check picture_ first.
void CAnimationNode::FrameOrigin(std::int32_t& ox, std::int32_t& oy) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  GetImageSize(&w, &h);
  ox = 0;
  oy = 0;
  if (frameImage_ != nullptr) {
    ox = frameFlipH_ ? w - frameImage_->originX : frameImage_->originX;
    oy = frameFlipV_ ? h - frameImage_->originY : frameImage_->originY;
  }
}

// The area moves with the mirrored origin: 64 wide with originX 20 spans -20 to 44, and -44 to 20
// when flipped.
void CAnimationNode::GetDrawRect(CRect* rect) {
  if (picture_ == nullptr) {
    *rect = CRect();
    return;
  }
  std::int32_t w = 0;
  std::int32_t h = 0;
  GetImageSize(&w, &h);
  std::int32_t ox = 0;
  std::int32_t oy = 0;
  FrameOrigin(ox, oy);
  *rect = CRect{-ox, -oy, w - ox, h - oy};
}

bool CAnimationNode::IsOpaqueUnder(const CTransform2D& /*parentMatrix*/) {
  // Frames change under the redraw's feet; the node never hides what lies below it.
  return false;
}

bool CAnimationNode::CountsFrames(std::int32_t kind) const {
  return IsActive() && (kind == kChannelAll || kind == kChannelEffect);
}

// No played action, or a kind the frames do not count for, means the sequence is not acting.
bool CAnimationNode::IsSequenceActing(std::int32_t kind) const {
  const CAnimationAction* action = CountsFrames(kind) ? FindPlayedAction() : nullptr;
  return action != nullptr &&
         animation::IsSequenceActing(action->repeat, finished_, clock_,
                                     animation::SequenceLength(FrameInterval(*action), action->frames.size()));
}

bool CAnimationNode::IsActing(std::int32_t kind) { return CImageNodeBase::IsActing(kind) || IsSequenceActing(kind); }

bool CAnimationNode::TestActionFlag(std::int32_t kind) {
  return CImageNodeBase::TestActionFlag(kind) || IsSequenceActing(kind);
}

// Reports whichever lasts longer, the base class's actions or the frame sequence, so a caller
// waiting this long outlasts both.
std::uint32_t CAnimationNode::GetRestActionTime(std::int32_t kind) {
  const std::uint32_t base = CImageNodeBase::GetRestActionTime(kind);
  const CAnimationAction* action = CountsFrames(kind) ? FindPlayedAction() : nullptr;
  if (action == nullptr) {
    return base;
  }
  return std::max(
      base, animation::SequenceRestTime(action->repeat, finished_, clock_,
                                        animation::SequenceLength(FrameInterval(*action), action->frames.size())));
}

bool CAnimationNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  if (!TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  CRect draw;
  GetDrawRect(&draw);
  // Takes the same flips as DrawSelf, so a mirrored frame is hit where it is seen.
  return animation::HitTestFrame(transform, draw, picture_, frameFlipH_, frameFlipV_, GetHitMode(), force, x, y);
}

void CAnimationNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                              std::int32_t flags) {
  if (picture_ == nullptr) {
    return;
  }
  std::int32_t ox = 0;
  std::int32_t oy = 0;
  // The origin is already mirrored here, which keeps the node's origin on the same point of the
  // picture whether or not DrawImage flips it.
  FrameOrigin(ox, oy);
  const CTransform2D transform = animation::OriginShifted(PaintMatrix(parentMatrix), ox, oy);
  DrawImage(target, *picture_, transform, nullptr, GetBlendMode(), GetSampling() == kSamplingBilinear, frameFlipH_,
            frameFlipV_, GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
}

/*
 * Runs a named transition on a node's picture and answers the node's questions about the area it
 * touches. The constructor looks the transition function up by name; Begin then fetches its redraw
 * class, extent function and reach, which Step and ExpandRect depend on. Step advances the
 * progress and marks the node as changed, and drawing happens later, when DrawEffect or
 * DrawEffectFill packs its arguments into a request for the shared Draw. The value from GetValue
 * steers the marking, the geometry and the drawing alike.
 */
#include "10-action/transition/CTransformAction.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "02-base/math/Fraction.h"
#include "03-image/core/PixelBuffer.h"

namespace {

constexpr int kTransformActionFileId = 20401;
constexpr int kTransformActionRangeLine = 58;
constexpr int kNameLine = 64;

}  // namespace

CTransformAction::CTransformAction(std::string name, std::uint32_t time, double begin, double end, EasingCurve curve)
    : name_(std::move(name)), begin_(begin), end_(end), progress_(1, time, curve), function_(nullptr) {
  if (!IsFraction(begin) || !IsFraction(end)) {
    RaiseInternalError(kTransformActionFileId, kTransformActionRangeLine);
  }
  function_ = FindTransition(name_);
  if (function_ == nullptr) {
    RaiseInternalError(kTransformActionFileId, kNameLine);
  }
  context_.seed = RuntimeRand();
}

// The progress is rebuilt from pitch, total and curve alone, so elapsed time is not carried over.
// The redraw class, extent and reach keep their defaults until the copy's own Begin.
CTransformAction::CTransformAction(const CTransformAction& other)
    : CDrawEffectAction(other),
      name_(other.name_),
      begin_(other.begin_),
      end_(other.end_),
      progress_(other.progress_.GetPitch(), other.progress_.GetTotal(), other.progress_.GetCurve()),
      function_(other.function_) {
  context_.seed = RuntimeRand();
}

std::string CTransformAction::DescribeFields() const {
  return "effect=" + name_ + " time=" + std::to_string(progress_.GetTotal()) + " begin=" + std::to_string(begin_) +
         " end=" + std::to_string(end_) + " step=" + GetEasingName(progress_.GetCurve());
}

std::unique_ptr<CTimedAction> CTransformAction::Copy() const { return std::make_unique<CTransformAction>(*this); }

bool CTransformAction::Begin(CNodeBase& node) {
  // Has to come before node_ is set, since Finish clears it.
  Finish(node);
  node_ = &node;
  redraw_ = GetTransitionRedrawClass(function_);
  extent_ = GetTransitionExtentFunc(function_);
  reach_ = GetTransitionReach(function_);
  // -1 lies outside the 0 to 1 allowed for begin and end, so the first Step counts as a change
  // even if the value still equals begin_.
  lastValue_ = -1.0;
  node.SetChanged();
  return true;
}

void CTransformAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  const double value = GetValue();
  if (value != lastValue_) {
    lastValue_ = value;
    node.SetChanged();
    return;
  }
  // The random patterns change with every draw of the same value; shakes keep shaking at their end.
  const bool redraw = (redraw_ == TransitionRedraw::kWhileOn && value != 0.0) ||
                      (redraw_ == TransitionRedraw::kInBetween && value > 0.0 && value < 1.0);
  // Resting at value 1, a kWhileOn transition goes on marking the node at every step, while a
  // kInBetween one stops. At 0 neither does.
  if (redraw) {
    node.SetChanged();
  }
}

void CTransformAction::Finish(CNodeBase& node) {
  node_ = nullptr;
  CDrawEffectAction::Finish(node);
}

bool CTransformAction::KeepsOpaqueArea(const CPixelBuffer&, const CRect&, const CTransform2D& transform) {
  // At any other value the transition may leave gaps, and a scaled or rotated picture no longer
  // fills the same upright rectangle, so whatever lies behind must still be drawn.
  return transform.IsTranslationOnly() && GetValue() == 0.0;
}

void CTransformAction::ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) {
  const double value = GetValue();
  const bool moves = value != 0.0;
  // A transition without an extent function is taken to stay inside the picture, as is any
  // transition at value 0.
  if (extent_ != nullptr && moves) {
    extent_(out, width, height, value);
  } else {
    out = CRect{0, 0, width, height};
  }
  if (limit != nullptr) {
    // Where the transition can take the limit's pixels: the limit itself for one that draws them in place.
    const CRect reach = moves ? ReachOfPart(reach_, extent_, *limit, width, height, value) : *limit;
    // For a 100 by 50 picture at value 0 and the limit 10,10,20,20, out starts as 0,0,100,50 and
    // is cut to the limit itself.
    CRect::Intersect(out, reach, out);
  }
}

void CTransformAction::GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect&) {
  if (picture.IsCreated()) {
    ExpandRect(out, picture.GetWidth(), picture.GetHeight(), nullptr);
  } else {
    ExpandRect(out, 0, 0, nullptr);
  }
}

void CTransformAction::Draw(CTransitionRequest& request) {
  // Set here so that picture and fill draws both use the current value; context_ brings the same
  // seed to each draw of this run.
  request.progress = GetValue();
  function_(context_, request);
}

void CTransformAction::DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                                  const CRect& clip, int blendMode, bool blendFlag, std::uint32_t tintColor,
                                  int tintMode, int drawMode) {
  CTransitionRequest request;
  // The request holds pointers to the caller's objects, so it must not outlive this call.
  request.destination = &target;
  request.picture = &shown.picture;
  request.sourceRect = &shown.source;
  request.flipH = shown.flipH;
  request.flipV = shown.flipV;
  request.clip = &clip;
  request.blendMode = blendMode;
  request.blendFlag = blendFlag;
  request.tintColor = tintColor;
  request.transform = transform;
  request.tintMode = tintMode;
  request.drawMode = drawMode;
  Draw(request);
}

void CTransformAction::DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                                      std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                                      int drawMode) {
  // A fill has no picture to take a size from, so this local rectangle gives the transition its
  // area and has to live until Draw returns.
  const CRect area{0, 0, width, height};
  CTransitionRequest request;
  request.destination = &target;
  request.sourceRect = &area;
  request.clip = &clip;
  request.blendMode = blendMode;
  request.tintColor = color;
  request.transform = transform;
  request.tintMode = 1;
  request.drawMode = drawMode;
  Draw(request);
}

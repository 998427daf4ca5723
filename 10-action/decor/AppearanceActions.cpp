/*
 * Shows and hides nodes with timed effects, and replaces a node by a sibling that takes over its
 * name. Begin decides from the node's started and exited flags whether there is anything to
 * animate and switches the effect transform on; Step then advances the progress and reshapes the
 * transform. Enter runs its effect's fraction upwards, exit runs it downwards. Enter and exit make
 * their closing calls inside Step, the cross-fade in Finish.
 */
#include "10-action/decor/AppearanceActions.h"

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/MotionErrors.h"

namespace {

std::uint32_t gNextCopyIdentity = 0;

}  // namespace

// An instant effect ignores the given time: its total is 0, so the progress is over from the
// start.
CAppearanceAction::CAppearanceAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve)
    : CProgressAction(1, effect == kInstant ? 0 : time, curve), effect_(effect), allChildren_(allChildren) {}

std::string CAppearanceAction::DescribeFields() const {
  return "effect=" + std::to_string(effect_) + (allChildren_ ? " all " : " ") + DescribeProgress();
}

void CAppearanceAction::Measure(CNodeBase& node) {
  node.GetSize(&width_, &height_);
  // The pivot is the node's centre measured from its origin. With width 100 and an origin
  // translation of -30, originX is 30 and pivotX is 50 - 30 = 20.
  const double originX = -node.GetOriginTranslationX();
  const double originY = -node.GetOriginTranslationY();
  pivotX_ = width_ / 2 - originX;
  pivotY_ = height_ / 2 - originY;
}

void CAppearanceAction::Shape(CNodeBase& node, const AppearanceEffect& effect, double f, std::uint32_t seed) const {
  node.SetEffectTransform(
      MakeAppearanceTransform(ComputeAppearance(effect, f, width_, height_, seed), pivotX_, pivotY_));
}

void CAppearanceAction::SetChildrenShown(CNodeBase& node, bool shown) const {
  for (const auto& [name, child] : node.GetChildren()) {
    child->SetStarted(shown, true);
  }
}

// ---- Enter. ----

CEnterAction::CEnterAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve)
    : CAppearanceAction(time, effect, allChildren, curve) {}

// A copy takes the next number instead of the other action's. Step passes it on as the effect's
// seed, so copies of one action get different seeds.
CEnterAction::CEnterAction(const CEnterAction& other) : CAppearanceAction(other), identity_(gNextCopyIdentity++) {}

// Setting the counter back to an earlier value gives the copies made from then on the same seeds
// again.
void CEnterAction::SetNextCopyIdentity(std::uint32_t identity) { gNextCopyIdentity = identity; }

bool CEnterAction::Begin(CNodeBase& node) {
  // Read before SetStarted changes it. The effect runs for a hidden node or one that is still
  // leaving; a node that is fully shown has nothing to animate.
  const bool hidden = !node.IsStarted();
  active_ = hidden || node.IsExited();
  if (hidden) {
    node.SetStarted(true, false);
  }
  // Done before the early return, so the children are shown even when the node itself already was.
  if (allChildren_) {
    SetChildrenShown(node, true);
  }
  if (!active_) {
    return false;
  }
  // The node no longer leaves: a later Enter finds it shown.
  node.SetExited(false);
  node.OnEnter(0);
  node.SetEffectTransformOn(true);
  Measure(node);
  return true;
}

void CEnterAction::Step(CNodeBase& node, std::uint32_t ms) {
  if (!active_ || ended_) {
    return;
  }
  // Must be worked out before AddElapsed, which holds the elapsed time at the total. With total
  // 200, elapsed 190 and ms 25, left is 10 and the leftover 15 goes to OnEntered.
  const std::uint32_t left = progress_.GetTotal() - progress_.GetElapsed();
  const std::uint32_t leftover = ms > left ? ms - left : 0;
  progress_.AddElapsed(ms);
  if (!progress_.IsOver()) {
    Shape(node, GetEnterEffect(effect_), progress_.GetProgress(), identity_);
    return;
  }
  ended_ = true;
  node.SetEffectTransformOn(false);
  node.OnEntered(static_cast<std::int32_t>(leftover));
}

// ---- Exit. ----

CExitAction::CExitAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve)
    : CAppearanceAction(time, effect, allChildren, curve) {}

bool CExitAction::Begin(CNodeBase& node) {
  active_ = node.IsStarted();
  if (!active_) {
    if (allChildren_) {
      SetChildrenShown(node, false);
    }
    return false;
  }
  // The node stays started while it leaves; this flag lets an Enter that arrives meanwhile see
  // that it has work to do.
  node.SetExited(true);
  node.OnExit();
  node.SetEffectTransformOn(true);
  Measure(node);
  return true;
}

void CExitAction::Step(CNodeBase& node, std::uint32_t ms) {
  if (!active_) {
    return;
  }
  progress_.AddElapsed(ms);
  // Unlike Enter, Step does not return early after the end, so ended_ is what keeps these closing
  // calls from being repeated.
  if (progress_.IsOver() && !ended_) {
    ended_ = true;
    node.SetEffectTransformOn(false);
    node.OnExited();
    node.SetExited(false);
    node.SetStarted(false, false);
    if (allChildren_) {
      SetChildrenShown(node, false);
    }
  }
  // Kept while the flag is off, so that it shows only during the effect.
  Shape(node, GetExitEffect(effect_), 1.0 - progress_.GetProgress(), 0);
}

// ---- Cross-fade to a sibling. ----

namespace {

CNodeBase& ParentOf(CNodeBase& node) {
  CNodeBase* parent = node.GetParent();
  if (parent == nullptr) {
    RaiseInternalError(kAppearanceFileId, kCrossFadeParentLine);
  }
  return *parent;
}

// A name no sibling has: the name with "~" and a number.
std::string FreeName(CNodeBase& parent, const std::string& name) {
  // For "bg" this tries "bg~1", then "bg~2", until the parent finds nothing under the name.
  for (std::uint32_t number = 1;; ++number) {
    std::string candidate = name + "~" + std::to_string(number);
    if (parent.FindByPath(candidate) == nullptr) {
      return candidate;
    }
  }
}

}  // namespace

CNamedEnterAction::CNamedEnterAction(std::string sibling, std::uint32_t time, EasingCurve curve)
    : CAppearanceAction(time, kFade, false, curve), sibling_(std::move(sibling)) {}

std::string CNamedEnterAction::DescribeFields() const { return "\"" + sibling_ + "\" " + DescribeProgress(); }

void CNamedEnterAction::HandNameToSibling(CNodeBase& parent, CNodeBase& node) const {
  const std::string name = node.GetName();
  auto entry = parent.GetChildren().find(name);
  // If the parent lists another node under this name, nothing is renamed, so that node keeps it.
  if (entry == parent.GetChildren().end() || entry->second.get() != &node) {
    return;
  }
  // The node has to give up the name before the sibling can take it: "bg" becomes "bg~1", then the
  // sibling "bg2" becomes "bg".
  parent.RenameChild(&node, FreeName(parent, name));
  if (!sibling_.empty()) {
    parent.RenameByPath(sibling_, name);
  }
}

bool CNamedEnterAction::Begin(CNodeBase& node) {
  CNodeBase& parent = ParentOf(node);
  active_ = node.IsStarted();
  if (active_) {
    if (!sibling_.empty()) {
      // The instant exit comes first because an Enter does not animate a node that is already
      // shown.
      CExitAction hide(0, kInstant, false, nullptr);
      CEnterAction fadeIn(progress_.GetTotal(), kFade, false, progress_.GetCurve());
      parent.AddActionByPath(sibling_, &hide);
      parent.AddActionByPath(sibling_, &fadeIn);
    }
    node.SetExited(true);
    node.OnExit();
    node.SetEffectTransformOn(true);
    return true;
  }
  // A node that is not shown has nothing to fade, so the sibling appears at once and the name
  // changes hands right here instead of in Finish.
  if (!sibling_.empty()) {
    CExitAction hide(0, kInstant, false, nullptr);
    CEnterAction show(0, kInstant, false, nullptr);
    parent.AddActionByPath(sibling_, &hide);
    parent.AddActionByPath(sibling_, &show);
  }
  HandNameToSibling(parent, node);
  return false;
}

void CNamedEnterAction::Step(CNodeBase& node, std::uint32_t ms) {
  if (!active_) {
    return;
  }
  progress_.AddElapsed(ms);
  CTransform2D fade;
  // Only the opacity changes, so no size or pivot is measured in Begin. With a linear curve, 100
  // of 400 ms gives 0.75.
  fade.opacity = 1.0 - progress_.GetProgress();
  node.SetEffectTransform(fade);
}

void CNamedEnterAction::Finish(CNodeBase& node) {
  CNodeBase& parent = ParentOf(node);
  node.SetEffectTransformOn(false);
  node.OnExited();
  node.SetExited(false);
  node.SetStarted(false, false);
  // The name is handed over only after the fade, so until then the old name still leads to the
  // leaving node.
  HandNameToSibling(parent, node);
  CAppearanceAction::Finish(node);
}

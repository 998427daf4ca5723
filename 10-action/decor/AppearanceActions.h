#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/CProgressAction.h"
#include "10-action/decor/AppearanceEffects.h"

// Enter and Exit show and hide a node with an appearance effect played over time. The effect drives the node's
// effect transform, never its own placement. They share the node's effect slot (category 8): an Enter replaces a
// running Exit; an Enter on a node already shown and not leaving, or an Exit on a hidden node, does not apply and
// leaves the running action alone.
class CAppearanceAction : public CProgressAction {
 public:
  int GetCategory() const override { return kActionCategoryAppearance; }
  int GetChannel() const override { return kChannelEffect; }
  std::string DescribeFields() const override;
  // Nothing runs while the action did not apply.
  bool IsRunning() const override { return active_ && CProgressAction::IsRunning(); }
  bool IsInProgress() const override { return active_ && CProgressAction::IsInProgress(); }
  std::uint32_t GetRestTime() const override { return active_ ? CProgressAction::GetRestTime() : 0; }

 protected:
  static constexpr std::int32_t kInstant = 1;
  static constexpr std::int32_t kFade = 2;

  // "Instant" takes no time.
  CAppearanceAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve);
  CAppearanceAction(const CAppearanceAction& other) = default;

  // Records the node's size and centre for the effect.
  void Measure(CNodeBase& node);
  // The node's effect transform for the effect at progress f.
  void Shape(CNodeBase& node, const AppearanceEffect& effect, double f, std::uint32_t seed) const;
  // Shows or hides the node's children with their subtrees ("All").
  void SetChildrenShown(CNodeBase& node, bool shown) const;

  std::int32_t effect_;
  bool allChildren_;
  bool active_ = false;
  bool ended_ = false;

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  double pivotX_ = 0.0;
  double pivotY_ = 0.0;
};

// Enter (40019).
class CEnterAction final : public CAppearanceAction {
 public:
  CEnterAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve);
  // A running copy, with an identity of its own that seeds the shake effects.
  CEnterAction(const CEnterAction& other);

  int GetTypeCode() const override { return kActionEnter; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CEnterAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

  // The identity the next running copy takes (each copy counts it up); tests set it to fix the shakes' draws.
  static void SetNextCopyIdentity(std::uint32_t identity);

 private:
  std::uint32_t identity_ = 0;
};

// Exit (40020): at its end the node is hidden (with "All" its subtree too).
class CExitAction final : public CAppearanceAction {
 public:
  CExitAction(std::uint32_t time, std::int32_t effect, bool allChildren, EasingCurve curve);

  int GetTypeCode() const override { return kActionExit; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CExitAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
};

// Cross-fade to a named sibling (40021): the node fades out while the sibling (a path from the parent) is shown
// with a fade of the same time; at the end the node is hidden and the sibling takes its name. The node keeps its
// place among the parent's children under a free name. On a hidden node the sibling appears at once and takes the
// name; the action does not apply. A node without parent is an internal error.
class CNamedEnterAction final : public CAppearanceAction {
 public:
  CNamedEnterAction(std::string sibling, std::uint32_t time, EasingCurve curve);

  int GetTypeCode() const override { return kActionCrossFadeToSibling; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CNamedEnterAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;

 private:
  // The node's name goes to the sibling, when the parent still holds the node.
  void HandNameToSibling(CNodeBase& parent, CNodeBase& node) const;

  std::string sibling_;
};

// Drops the node's running appearance action without its end handling (a dropped Exit does not hide the node, a
// dropped Enter leaves the effect transform on), then ends itself (40022).
class CDropEffectAction final : public CTimedAction {
 public:
  int GetCategory() const override { return kActionCategoryAppearance; }
  int GetChannel() const override { return kChannelEffect; }
  int GetTypeCode() const override { return kActionDropAppearance; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CDropEffectAction>(*this); }
  bool Begin(CNodeBase& /*node*/) override { return true; }
  void Step(CNodeBase& /*node*/, std::uint32_t /*ms*/) override {}
  bool IsRunning() const override { return false; }
  bool IsInProgress() const override { return false; }
  std::uint32_t GetRestTime() const override { return 0; }
};

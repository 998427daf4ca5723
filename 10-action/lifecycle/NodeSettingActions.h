#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "09-scene/tasks/CExecAction.h"

// The instant actions that change one setting of the node a statement targets: hit mode, lock, origin, depth and
// place among the siblings, blend mode, sampling and mirroring. A node without the interface a setting needs
// ignores it.

// SetHitMode (40018): 1 "None", 2 "Rect", 3 "Ellipse", 4 "Detail".
class CSetHitModeAction final : public CExecAction {
 public:
  explicit CSetHitModeAction(std::int32_t mode) : mode_(mode) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetHitModeAction>(*this); }
  int GetTypeCode() const override { return kActionSetHitMode; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return std::to_string(mode_); }

 private:
  std::int32_t mode_;
};

// Lock (40023) and Unlock (40024): the node's own lock state, if it has one.
class CLockAction final : public CExecAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CLockAction>(*this); }
  int GetTypeCode() const override { return kActionLock; }
  void Execute(CNodeBase& node) const override;
};

class CUnlockAction final : public CExecAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CUnlockAction>(*this); }
  int GetTypeCode() const override { return kActionUnlock; }
  void Execute(CNodeBase& node) const override;
};

// SetOrigin (40028): x and y are numbers (a percent of the node's size) or the alignment keywords "Left",
// "Center", "EvenCenter", "Right", "Intact" and "Top", "Middle", "EvenMiddle", "Bottom", "Intact", resolved
// against the node's rectangle when the action runs. With keepPosition the node does not move on the screen.
class CSetOriginAction final : public CExecAction {
 public:
  CSetOriginAction(CScriptValue x, CScriptValue y, bool keepPosition)
      : x_(std::move(x)), y_(std::move(y)), keepPosition_(keepPosition) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetOriginAction>(*this); }
  int GetTypeCode() const override { return kActionSetOrigin; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override;

 private:
  CScriptValue x_;
  CScriptValue y_;
  bool keepPosition_;
};

// SetDepth (40029): the depth, or an offset from the node's own with relative. Setting the depth a node already
// has brings it in front of its siblings of equal depth.
class CSetDepthAction final : public CExecAction {
 public:
  CSetDepthAction(std::int32_t depth, bool relative) : depth_(depth), relative_(relative) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetDepthAction>(*this); }
  int GetTypeCode() const override { return kActionSetDepth; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override;

 private:
  std::int32_t depth_;
  bool relative_;
};

// Placement by a named sibling (40030): the node takes the sibling's depth and is drawn directly below it.
class CNamedDecorAction final : public CExecAction {
 public:
  explicit CNamedDecorAction(std::string siblingPath) : siblingPath_(std::move(siblingPath)) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CNamedDecorAction>(*this); }
  int GetTypeCode() const override { return kActionPlaceNextToSibling; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return "\"" + siblingPath_ + "\""; }

 private:
  std::string siblingPath_;
};

// SetBlend (40031): a blend-mode id.
class CSetBlendAction final : public CExecAction {
 public:
  explicit CSetBlendAction(int mode) : mode_(mode) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetBlendAction>(*this); }
  int GetTypeCode() const override { return kActionSetBlend; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return std::to_string(mode_); }

 private:
  int mode_;
};

// SetSampling (40032): 0 "Nearest", 1 "BieLinear".
class CSetSamplingAction final : public CExecAction {
 public:
  explicit CSetSamplingAction(std::uint32_t sampling) : sampling_(sampling) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetSamplingAction>(*this); }
  int GetTypeCode() const override { return kActionSetSampling; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override { return std::to_string(sampling_); }

 private:
  std::uint32_t sampling_;
};

// SetFlip (40033): each axis that was given ("Intact" leaves it alone) is set to its flag.
class CSetFlipAction final : public CExecAction {
 public:
  CSetFlipAction(bool hasHorizontal, bool hasVertical, bool horizontal, bool vertical)
      : hasHorizontal_(hasHorizontal), hasVertical_(hasVertical), horizontal_(horizontal), vertical_(vertical) {}
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetFlipAction>(*this); }
  int GetTypeCode() const override { return kActionSetFlip; }
  void Execute(CNodeBase& node) const override;
  std::string DescribeFields() const override;

 private:
  bool hasHorizontal_;
  bool hasVertical_;
  bool horizontal_;
  bool vertical_;
};

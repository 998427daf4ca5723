#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/INodeListener.h"
#include "09-scene/node/CNode.h"

// The copy node (CreateCopy, type 3008): shows another node of the stage a second time, with its children, at the
// copy's own place. The target's placement and its parents' are replaced by the copy's; the target's own opacity
// still applies on top of the copy's chain. Hit tests are answered by the target's shape. The copy watches its
// target and forgets it when the target is destroyed.
class CCopyNode : public CNode, public INodeListener {
 public:
  static constexpr std::int32_t kTypeCode = 3008;

  CCopyNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::string targetPath);
  // The path, not the target.
  CCopyNode(const CCopyNode& other);
  ~CCopyNode() override;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<CCopyNode>(*this); }
  // Finds the target from the nearest script host. A path that finds nothing, or a target that is the copy or
  // contains it, is an internal error.
  void Reset() override;
  void StopAllActions() override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) override;
  bool HasOwnRedrawWalk() const override { return true; }
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;
  // Everything the copy shows counts as below it, so that no copy shows a node that contains it.
  bool IsAncestorOf(const CNodeBase* node) const override;

  void OnNodeChanged(CNodeBase* /*node*/) override {}
  void OnNodeDestroyed(CNodeBase* node) override;

  const std::string& GetTargetPath() const { return targetPath_; }
  CNodeBase* GetTarget() const { return target_; }
  // The matrix the target is drawn with: its own placement undone (but not its opacity), then the copy's.
  CTransform2D SubstitutedMatrix(const CTransform2D& parentMatrix);

 private:
  void ForgetTarget();

  std::string targetPath_;
  CNodeBase* target_ = nullptr;
  // Whether the target showed when the copy was last prepared: a node above the target that hides or shows it
  // changes what the copy shows without changing the target.
  bool targetShown_ = false;
};

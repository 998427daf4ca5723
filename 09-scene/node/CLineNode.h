#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/CActionSlot.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IColor.h"

// A line or curve through points that are the node's own children (CreateLine, type 1003): every shown child gives
// the position of its origin, in draw order, so moving, showing or hiding a child reshapes the line. The shape, the
// joining and the quality are fixed at creation (line_segments in LineSegments.h); the colour and blend mode change
// through the same interfaces as the drawable nodes.
class CLineNode : public CNode, public IBlendMode, public IColor {
 public:
  static constexpr std::int32_t kTypeCode = 1003;
  // The draw rectangle of a Hermite line, which may leave the hull of its points.
  static constexpr std::int32_t kHermiteReach = 32768;

  CLineNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t shape, std::int32_t connect,
            std::uint32_t colour, bool fine, int blendMode);
  // Copies every field but the running colour tween.
  CLineNode(const CLineNode& other);
  ~CLineNode() override;

  void StopAllActions() override;
  // Category 9 replaces the running colour tween; everything else goes to the plain node.
  void AddAction(CAction* action) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // Prepares the points; a point that moved makes the line redraw.
  void Prepare(const CTransform2D& parentMatrix) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetLocalRect(CRect* rect) override { GetDrawRect(rect); }
  // The points' pixels with a margin, hidden points included.
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  // The line paints through its local matrix: neither the origin nor the offset placement moves it.
  CTransform2D& ComputeContentMatrix(CTransform2D& out) override { return ComputeLocalMatrix(out); }
  IBlendMode* GetBlendInterface() override { return this; }
  IColor* GetColorInterface() override { return this; }
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  // The colour tween, then the plain node's slots.
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  void SetBlendMode(int mode) override;
  int GetBlendMode() const override { return blendMode_; }
  void SetColor(std::uint32_t colour) override;
  std::uint32_t GetColor() const override { return color_; }
  std::int32_t GetShape() const { return shape_; }

 private:
  std::int32_t shape_;
  std::int32_t connect_;
  std::uint32_t color_;
  int blendMode_;
  bool fine_;
  CColorTweenSlot colorTween_;
};

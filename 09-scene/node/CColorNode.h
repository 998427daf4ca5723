#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/node/CActionSlot.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IColor.h"

// A rectangle of one colour, width x height pixels in node space, drawn through the node's transform in a blend mode
// (CreateColor, type 1004; also the root of every stage). It takes the colour tween and the draw effects like the
// image nodes without being one.
class CColorNode : public CNode, public IBlendMode, public IColor {
 public:
  static constexpr std::int32_t kTypeCode = 1004;
  static constexpr std::uint32_t kDefaultColor = 0xFF000000u;

  CColorNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
             std::uint32_t colour, int blendMode);
  // Copies the colour, mode and size; the action slots of the copy are empty.
  CColorNode(const CColorNode& other);
  ~CColorNode() override;

  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  // Category 3 installs a draw effect, category 9 a colour tween; everything else goes to the plain node.
  void AddAction(CAction* action) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  // Covers its rectangle: larger than 31 pixels on a side, shown, unrotated, fully opaque with the colour's alpha,
  // a colour whose result does not depend on what lies below in its mode, and no effect that objects.
  bool IsOpaqueUnder(const CTransform2D& parentMatrix) override;
  bool IsOpaqueUnderPaint(const CTransform2D& parentMatrix, const CRect& draw, const CTransform2D& paint) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  IBlendMode* GetBlendInterface() override { return this; }
  IColor* GetColorInterface() override { return this; }
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  // The plain node's slots, then the effect, then the colour tween.
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  void SetBlendMode(int mode) override;
  int GetBlendMode() const override { return blendMode_; }
  void SetColor(std::uint32_t colour) override;
  std::uint32_t GetColor() const override { return color_; }
  // Marks the node changed when the size differs.
  void SetSize(std::int32_t width, std::int32_t height);
  CDrawEffectAction* GetEffectAction() const { return effect_.Get(); }
  CTimedAction* GetColorAction() const { return colorTween_.Get(); }

 private:
  // Size, state and mode allow covering; the matrix and colour decide the rest.
  bool MayCover() const;
  std::uint32_t color_;
  int blendMode_;
  std::int32_t width_;
  std::int32_t height_;
  CDrawEffectSlot effect_;
  CColorTweenSlot colorTween_;
};

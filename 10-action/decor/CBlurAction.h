#pragma once

#include <cstdint>
#include <memory>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/tasks/CDrawEffectAction.h"
#include "10-action/CEasingProgress.h"

// Blur: draws an image node's picture blurred, the horizontal and vertical radii moving from their begin to their
// end values. With "overflow" the blur may spill out of the picture's area. The blurred picture is cached and
// rebuilt only when the picture, the radii or the source rectangle change. A finished blur stays on the node and
// keeps drawing its end radii.
class CBlurAction final : public CDrawEffectAction {
 public:
  enum Type : std::int32_t { kBox = 1, kStack = 2, kGaus = 3 };

  // beginValue and endValue in 0..1, else an internal error.
  CBlurAction(std::uint32_t time, std::int32_t type, bool overflow, std::int32_t wBegin, std::int32_t hBegin,
              std::int32_t wEnd, std::int32_t hEnd, double beginValue, double endValue, EasingCurve curve);
  // A running copy: the parameters, nothing built, bound to no node.
  CBlurAction(const CBlurAction& other);

  int GetTypeCode() const override { return kActionBlur; }
  std::string DescribeFields() const override;

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;
  bool IsRunning() const override { return !progress_.IsOver(); }
  bool IsInProgress() const override { return progress_.IsInProgress(); }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CBlurAction>(*this); }
  std::uint32_t GetRestTime() const override { return progress_.GetRestTime(); }

  // Takes the current radii and rebuilds the blurred picture when its inputs changed. The node must carry a picture.
  void Prepare(const CTransform2D& transform) override;
  void Invalidate() override { forceRebuild_ = true; }
  bool KeepsOpaqueArea(const CPixelBuffer&, const CRect&, const CTransform2D&) override;
  bool KeepsHitArea(const CTransform2D&) override { return true; }
  bool IsDone() const override { return !IsRunning() && value_ == 0.0; }
  double GetValue() const override { return value_; }
  // Spilling, the area grows by the radii; with a limit, the limit grown by the radii, as far as the blur spreads
  // the pixels inside it.
  void ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) override;
  void GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) override;
  // The blurred picture mirrored as the node shows it (blurring and mirroring may come in either order).
  void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform, const CRect& clip,
                  int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode, int drawMode) override;
  // The fill unblurred.
  void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform, std::int32_t width,
                      std::int32_t height, const CRect& clip, int blendMode, int drawMode) override;

 private:
  bool IsEmpty() const { return radiusX_ == 0 && radiusY_ == 0; }
  // The limit grown by the current radii.
  CRect Spread(const CRect& limit) const;
  void Rebuild(const CPixelBuffer& image, const CRect& source);

  std::int32_t type_;
  bool overflow_;
  std::int32_t wBegin_;
  std::int32_t hBegin_;
  std::int32_t wEnd_;
  std::int32_t hEnd_;
  double beginValue_;
  double endValue_;
  CEasingProgress progress_;
  double value_ = 0.0;
  CNodeBase* node_ = nullptr;
  // The radii of this draw.
  std::int32_t radiusX_ = 0;
  std::int32_t radiusY_ = 0;
  // The picture blurred across, and then down: the blurred picture, with its spill.
  CPixelBuffer intermediate_;
  CPixelBuffer final_;
  // The picture as the node shows it, when its source rectangle reaches past it.
  CPixelBuffer shown_;
  // The inputs of the last build.
  bool hasBuilt_ = false;
  bool forceRebuild_ = false;
  const CPixelBuffer* builtImage_ = nullptr;
  std::int32_t builtRadiusX_ = 0;
  std::int32_t builtRadiusY_ = 0;
  CRect builtSource_;
};

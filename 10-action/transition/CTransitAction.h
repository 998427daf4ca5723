#pragma once

#include "10-action/transition/CTransitBase.h"

// Transit: cross-fades the node's picture to another picture (a file, or a picture-bearing node) placed at an
// offset in the node's local space. Where only one of the two lies, it fades out or in alone.
class CTransitAction final : public CTransitBase {
 public:
  // begin and end in 0..1, else an internal error.
  CTransitAction(std::uint32_t time, CScriptValue picture, std::int32_t imageX, std::int32_t imageY, double begin,
                 double end, EasingCurve curve);

  int GetTypeCode() const override { return kActionTransit; }
  std::string DescribeFields() const override { return DescribeTransit(); }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CTransitAction>(*this); }

  void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform, const CRect& clip,
                  int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode, int drawMode) override;
  // Only with a second picture: the fill fading into it.
  void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform, std::int32_t width,
                      std::int32_t height, const CRect& clip, int blendMode, int drawMode) override;
};

#pragma once

#include "10-action/transition/CTransitBase.h"

// UniversalTransit: the cross-fade of Transit shaped by a grey mask picture: pixel by pixel, in the order of the
// mask's values, the node's picture gives way to the other picture, with a soft edge `fade` mask steps wide. Outside
// the mask both fade by fixed weights.
class CUniversalTransitAction final : public CTransitBase {
 public:
  // begin and end in 0..1 and fade in 1..255, else an internal error.
  CUniversalTransitAction(std::uint32_t time, CScriptValue picture, std::int32_t imageX, std::int32_t imageY,
                          CScriptValue mask, std::int32_t maskX, std::int32_t maskY, double begin, double end,
                          EasingCurve curve, std::int32_t fade);

  int GetTypeCode() const override { return kActionUniversalTransit; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CUniversalTransitAction>(*this); }

  void Prepare(const CTransform2D& transform) override;
  void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform, const CRect& clip,
                  int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode, int drawMode) override;
  // Only with a mask: the fill drawn through it.
  void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform, std::int32_t width,
                      std::int32_t height, const CRect& clip, int blendMode, int drawMode) override;

  // The weights outside the mask, where it counts as 0: of the other picture and of the node's picture.
  struct Weights {
    double other;
    double own;
  };
  static Weights OutsideMaskWeights(std::int32_t fade, double progress);

  const CTransitPicture& GetMask() const { return mask_; }

 protected:
  void ResolvePictures(CNodeBase& node) override;
  void ReleasePictures() override;

 private:
  CTransitPicture mask_;
  std::int32_t fade_;
};

#pragma once

#include <cstdint>

#include "09-scene/node/CActionSlot.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IColor.h"
#include "09-scene/node/ISampling.h"

// The base of the nodes that paint a picture through the blend kernels (the image family, the number and text
// nodes): a blend mode, a sampling mode and a dynamic colour laid over the pixels at draw time in its own mode, with
// a slot for a running colour tween. The three are reached through small interfaces, so that SetBlend, SetSampling
// and Color work on any node without knowing its class.
class CDrawableNode : public CNode, public IBlendMode, public ISampling, public IColor {
 public:
  static constexpr std::uint8_t kSamplingNearest = 0;
  static constexpr std::uint8_t kSamplingBilinear = 1;

  CDrawableNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling);
  // Copies the modes and the colour; a running colour tween is never copied.
  CDrawableNode(const CDrawableNode& other);
  ~CDrawableNode() override;

  void StopAllActions() override;
  // Category 9 (colour tween) replaces the running tween; everything else goes to the plain node.
  void AddAction(CAction* action) override;
  // The plain node's answer; kinds "All" and "Effect" also count the colour tween.
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  ISampling* GetSamplingInterface() override { return this; }
  IBlendMode* GetBlendInterface() override { return this; }
  IColor* GetColorInterface() override { return this; }
  // The colour tween, then the plain node's slots.
  void UpdateActions(std::uint32_t ms) override;

  void SetBlendMode(int mode) override;
  int GetBlendMode() const override { return blendMode_; }
  void SetSampling(std::uint32_t mode) override;
  std::uint8_t GetSampling() const override { return sampling_; }
  void SetColor(std::uint32_t colour) override;
  std::uint32_t GetColor() const override { return dynamicColor_; }

  // The blend mode of the dynamic colour (1 Normal after construction).
  int GetDynamicBlend() const { return dynamicBlend_; }
  void SetDynamicBlend(int mode) { dynamicBlend_ = mode; }
  CTimedAction* GetColorAction() const { return colorTween_.Get(); }

 protected:
  CColorTweenSlot colorTween_;

 private:
  int blendMode_;
  std::uint8_t sampling_;
  std::uint32_t dynamicColor_ = 0;
  int dynamicBlend_ = 1;
};

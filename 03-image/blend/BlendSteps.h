#pragma once

#include <cstdint>

#include "03-image/blend/MaskRule.h"

class CAlphaSource;
class CBlendOperator;

// Per-pixel step objects of the multi-source loops: each combines the texels of two or three sources into one
// colour and blends it through its alpha source and operator. They are built on the caller's stack for one draw.

class CBlendStep2 {
 public:
  virtual ~CBlendStep2() = default;
  virtual void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second) const = 0;
};

class CBlendStep3 {
 public:
  virtual ~CBlendStep3() = default;
  virtual void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second, std::uint32_t third) const = 0;
};

// The first image fading into the second at weight x (0: the first, 1: the second; taken within 0..1). A source
// without alpha counts as opaque.
class CrossFadeStep final : public CBlendStep2 {
 public:
  CrossFadeStep(const CBlendOperator& op, const CAlphaSource& alpha, double x, bool firstHasAlpha, bool secondHasAlpha);
  void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second) const override;

 private:
  const CBlendOperator& op_;
  const CAlphaSource& alpha_;
  int weightFirst_;
  bool firstHasAlpha_;
  bool secondHasAlpha_;
};

// The first image replacing the second where a rule mask (third source, blue byte) is covered at the current
// progress.
class MaskedCrossFadeStep final : public CBlendStep3 {
 public:
  MaskedCrossFadeStep(const CBlendOperator& op, const CAlphaSource& alpha, int softness, double progress,
                      bool firstHasAlpha, bool secondHasAlpha);
  void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second, std::uint32_t mask) const override;

 private:
  const CBlendOperator& op_;
  const CAlphaSource& alpha_;
  MaskRule rule_;
  bool firstHasAlpha_;
  bool secondHasAlpha_;
};

// A source drawn where a rule mask (second source, blue byte, inverted on request) is covered.
class MaskedDrawStep final : public CBlendStep2 {
 public:
  MaskedDrawStep(const CBlendOperator& op, const CAlphaSource& alpha, int softness, double progress, bool invert);
  void Step(std::uint32_t* dst, std::uint32_t source, std::uint32_t mask) const override;

 private:
  const CBlendOperator& op_;
  const CAlphaSource& alpha_;
  MaskRule rule_;
  bool invert_;
};

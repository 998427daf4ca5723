#pragma once

#include "03-image/blend/CBlendOperator.h"

// Operators for destinations whose own alpha matters (layers composited later): they write the alpha byte.

// Source-over: the source drawn in front of the destination; the result alpha is the union of both coverages.
class AlphaOverOperator final : public CBlendOperator {
 public:
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;
};

// Source-under: the source drawn behind the destination.
class AlphaUnderOperator final : public CBlendOperator {
 public:
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;
};

// Dissolve onto a layer: a pixel is either left alone or becomes the opaque source.
class DissolveOpaqueOperator final : public CBlendOperator {
 public:
  bool IsDissolve() const override { return true; }
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;
};

// A blend mode applied on a layer: where the layer is transparent the source is copied, where it is opaque the
// mode applies, and in between the mode's result is mixed with the plain source by the layer's alpha. The inner
// mode operator is set by whoever picks this operator; the source-under and opaque-dissolve operators are those of
// the same operator set.
class AlphaTargetOperator final : public CBlendOperator {
 public:
  AlphaTargetOperator(const AlphaUnderOperator& under, const DissolveOpaqueOperator& dissolve)
      : under_(under), dissolve_(dissolve) {}

  void SetInner(const CBlendOperator* inner) { inner_ = inner; }
  const CBlendOperator* GetInner() const { return inner_; }

  // Without an inner operator nothing is drawn.
  void BlendWithAlpha(std::uint32_t* dst, std::uint32_t src, int alpha) const override;
  void Blend(std::uint32_t* dst, std::uint32_t src) const override;

 private:
  const AlphaUnderOperator& under_;
  const DissolveOpaqueOperator& dissolve_;
  const CBlendOperator* inner_ = nullptr;
};

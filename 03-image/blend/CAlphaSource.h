#pragma once

#include <cstdint>

#include "02-base/startup/CGlobalInit.h"
#include "03-image/blend/CBlendOperator.h"

// Says, pixel by pixel, how strongly the generic drawing loops blend: 0 skips the pixel, 255 blends opaquely.
class CAlphaSource {
 public:
  virtual ~CAlphaSource() = default;
  // 0..255 for the destination pixel and the source colour.
  virtual int GetAlpha(const std::uint32_t* dst, std::uint32_t src) const = 0;
  // The alpha of every pixel when it depends on neither pixel; -1 otherwise.
  virtual int ConstantAlpha() const { return -1; }
};

// Every pixel opaque.
class OpaqueAlphaSource final : public CAlphaSource {
 public:
  int GetAlpha(const std::uint32_t*, std::uint32_t) const override { return 255; }
  int ConstantAlpha() const override { return 255; }
};

// One opacity for every pixel.
class ConstantAlphaSource final : public CAlphaSource {
 public:
  int GetAlpha(const std::uint32_t*, std::uint32_t) const override { return opacity; }
  int ConstantAlpha() const override { return opacity; }
  int opacity = 255;
};

// The source pixel's own alpha.
class SourceAlphaSource final : public CAlphaSource {
 public:
  int GetAlpha(const std::uint32_t*, std::uint32_t src) const override { return static_cast<int>(src >> 24); }
};

// The source pixel's alpha scaled by an opacity: (alpha * (opacity + 1)) >> 8.
class ScaledSourceAlphaSource final : public CAlphaSource {
 public:
  int GetAlpha(const std::uint32_t*, std::uint32_t src) const override {
    return (static_cast<int>(src >> 24) * (opacity + 1)) >> 8;
  }
  int opacity = 255;
};

// The four alpha sources of one set.
struct AlphaSourceSet {
  OpaqueAlphaSource opaque;
  ConstantAlphaSource constant;
  SourceAlphaSource sourceAlpha;
  ScaledSourceAlphaSource scaledSourceAlpha;
};

// Builds `count` sets (4 are what the callers' set indices need). The accessors build 4 on first use when nothing
// has been built yet.
void InitAlphaSourceSets(int count);
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kAlphaSourceSetsGlobal;

// An alpha source of set setIndex for a draw at opacity (0..255, already reduced; 0 is skipped by the callers):
// with source alpha, the source-alpha object at full opacity, else the scaled one with the opacity stored in it;
// without, the opaque object at full opacity, else the constant one with the opacity stored in it. The returned
// object keeps that opacity until the next call that picks the same object of the same set.
const CAlphaSource& GetAlphaSource(int setIndex, int opacity, bool useSourceAlpha);

// The one-source pipeline of the generic loops: a = alpha.GetAlpha(dst, colour), then the operator with a.
inline void BlendThroughAlphaSource(const CAlphaSource& alpha, const CBlendOperator& op, std::uint32_t* dst,
                                    std::uint32_t colour) {
  ApplyBlendOperator(op, alpha.GetAlpha(dst, colour), dst, colour);
}

// CBlendOperator::BlendColumns for an operator class Op whose Blend and BlendWithAlpha are called without dispatch.
template <class Op>
void BlendColumnsOf(const Op& op, std::uint32_t* dst, const std::uint32_t* src, const std::int64_t* columns,
                    std::int64_t count, const CAlphaSource& alpha) {
  const int constant = alpha.ConstantAlpha();
  if (constant == 255) {
    for (std::int64_t k = 0; k < count; ++k) {
      op.Op::Blend(dst + columns[k], src[columns[k]]);
    }
  } else if (constant > 0) {
    for (std::int64_t k = 0; k < count; ++k) {
      op.Op::BlendWithAlpha(dst + columns[k], src[columns[k]], constant);
    }
  } else if (constant < 0) {
    for (std::int64_t k = 0; k < count; ++k) {
      std::uint32_t* d = dst + columns[k];
      const std::uint32_t colour = src[columns[k]];
      const int a = alpha.GetAlpha(d, colour);
      if (a == 255) {
        op.Op::Blend(d, colour);
      } else if (a > 0) {
        op.Op::BlendWithAlpha(d, colour, a);
      }
    }
  }
}

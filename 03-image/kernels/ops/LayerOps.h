#pragma once

#include <cstdint>

#include "02-base/math/MathTables.h"
#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the Layer kernels and fills: source-over compositing of unpremultiplied colours onto a
// destination whose alpha accumulates. With weight a and destination alpha da:
//   da 0:    colour s, alpha a;
//   da 255:  colour (s × a + d × (256 − a)) >> 8, alpha 255;
//   else:    t = (da × (256 − a)) >> 8, na = a + t, colour ((s × a + d × t) × R[na]) >> 16, alpha na,
// with R[n] = floor(65536 / n). The scalar models read R from the reciprocal table (built before the kernel loop);
// the vector code divides in single precision, which gives the same floor for every n in 1..256.
namespace kernels::ops {

namespace layer_detail {

enum class General {
  kPlain,       // the three cases above
  kOpacityMmx,  // the general case with two truncations: (((s × a + d × t) >> 8) × (R[na] mod 65536)) >> 8
  kFillMmx,     // no da 255 case: every da but 0 takes the general formula
};

template <General kKind>
std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, int a) {
  const int da = pixel::Alpha(d);
  if (da == 0) {
    return pixel::WithAlpha(s, a);
  }
  if (da == 255 && kKind != General::kFillMmx) {
    return pixel::MapColour(d, s, 255, [&](int dc, int sc) { return pixel::Lerp(sc, dc, a); });
  }
  const int t = (da * (256 - a)) >> 8;
  const int na = a + t;
  const std::uint32_t r = GetReciprocalTable()[static_cast<std::size_t>(na)];
  if constexpr (kKind == General::kOpacityMmx) {
    const std::uint32_t r16 = r & 0xFFFFu;
    return pixel::MapColour(d, s, na, [&](int dc, int sc) {
      const auto u = static_cast<std::uint32_t>((sc * a + dc * t) >> 8);
      return static_cast<int>((u * r16) >> 8);
    });
  } else {
    return pixel::MapColour(d, s, na, [&](int dc, int sc) {
      return static_cast<int>((static_cast<std::uint32_t>(sc * a + dc * t) * r) >> 16);
    });
  }
}

// The three cases on 16-bit lanes; a16 holds each pixel's weight in all four of its lanes.
template <General kKind, class V, class R = typename V::R>
R Vector16(R d16, R s16, R a16) {
  const R alphaLane = vec::AlphaLane16<V>();
  const R da = V::Alpha16(d16);
  const R t = vec::Scale16<V>(da, V::Sub16(V::Splat16(256), a16));
  const R na = V::Add16(a16, t);
  const R x = V::Add16(V::Mul16(s16, a16), V::Mul16(d16, t));
  // na sits in both 16-bit halves of each 32-bit lane; the reciprocal comes back in the low half.
  const R na32 = V::And(V::Max16(na, V::Splat16(1)), V::Splat32(0xFFFFu));
  const R rLow = V::And(V::Reciprocal32(na32), V::Splat32(0xFFFFu));
  const R r16 = V::Or(rLow, V::Shl32(rLow, 16));  // R[na] mod 65536 in every lane
  R colour;
  if constexpr (kKind == General::kOpacityMmx) {
    colour = V::MulHi16(V::Shl16(V::Shr16(x, 8), 8), r16);
  } else {
    // R[1] = 65536 does not fit a lane; (x × 65536) >> 16 is x.
    colour = V::Select(V::Eq16(na, V::Splat16(1)), x, V::MulHi16(x, r16));
  }
  R result = V::Select(alphaLane, na, colour);
  if constexpr (kKind != General::kFillMmx) {
    const R over = V::Select(alphaLane, V::Splat16(255), vec::Lerp16<V>(s16, d16, a16));
    result = V::Select(V::Eq16(da, V::Splat16(255)), over, result);
  }
  const R copy = V::Select(alphaLane, a16, s16);
  return V::Select(V::Eq16(da, V::Zero()), copy, result);
}

}  // namespace layer_detail

// The source with its alpha byte forced to 255.
struct LayerCopy {
  static std::uint32_t Pixel(std::uint32_t, std::uint32_t s, const OpParams&) { return s | 0xFF000000u; }
  template <class V, class R = typename V::R>
  static R Vector(R, R s, const OpParams&) {
    return V::Or(s, vec::AlphaMask<V>());
  }
};

// a = o.
template <layer_detail::General kKind>
struct LayerOpacityOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    return layer_detail::Pixel<kKind>(d, s, p.opacity);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R a = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return layer_detail::Vector16<kKind, V>(d16, s16, a); });
  }
};
using LayerOpacity = LayerOpacityOf<layer_detail::General::kPlain>;
using LayerOpacityMmx = LayerOpacityOf<layer_detail::General::kOpacityMmx>;

// a = sa; sa 255: copy; sa 0: unchanged.
struct LayerAlpha {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::KeepOrCopyByAlpha(
        d, s, [&](int sa) { return layer_detail::Pixel<layer_detail::General::kPlain>(d, s, sa); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::KeepOrCopyByAlpha<V>(d, s, [&] {
      return vec::Map16<V>(d, s, [](R d16, R s16) {
        return layer_detail::Vector16<layer_detail::General::kPlain, V>(d16, s16, V::Alpha16(s16));
      });
    });
  }
};

// a = ((sa + 1) × o) >> 8; a 0: unchanged.
struct LayerAlphaOpacity {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int a = ((pixel::Alpha(s) + 1) * p.opacity) >> 8;
    if (a == 0) {
      return d;
    }
    return layer_detail::Pixel<layer_detail::General::kPlain>(d, s, a);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    const R one = V::Splat16(1);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R a = vec::Scale16<V>(V::Add16(V::Alpha16(s16), one), o);
      const R mixed = layer_detail::Vector16<layer_detail::General::kPlain, V>(d16, s16, a);
      return V::Select(V::Eq16(a, V::Zero()), d16, mixed);
    });
  }
};

// The fills: a = the colour's alpha; a 0: unchanged.
template <layer_detail::General kKind>
struct LayerFillAlphaOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int a = pixel::Alpha(s);
    if (a == 0) {
      return d;
    }
    return layer_detail::Pixel<kKind>(d, s, a);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R mixed =
        vec::Map16<V>(d, s, [](R d16, R s16) { return layer_detail::Vector16<kKind, V>(d16, s16, V::Alpha16(s16)); });
    return V::Select(vec::AlphaIsZero<V>(s), d, mixed);
  }
};
using LayerFillAlpha = LayerFillAlphaOf<layer_detail::General::kPlain>;
using LayerFillAlphaMmx = LayerFillAlphaOf<layer_detail::General::kFillMmx>;

}  // namespace kernels::ops

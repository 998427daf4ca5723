#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations that only the colour fills use; the source is the fill colour. Each changes B, G and R and
// keeps the destination alpha.
namespace kernels::ops {

// max(d − c, 0).
struct SubKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return dc > sc ? dc - sc : 0; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::SubSat8(d, vec::ClearAlpha<V>(s));
  }
};

// 255 − (((255 − d) × (255 − c)) >> 8).
struct ScreenKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d),
                            [](int dc, int sc) { return 255 - (((255 - dc) * (255 - sc)) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R white = V::Splat16(255);
    const R screened = vec::Map16<V>(d, s, [&](R d16, R s16) {
      return V::Sub16(white, vec::Scale16<V>(V::Sub16(white, d16), V::Sub16(white, s16)));
    });
    return vec::KeepAlpha<V>(screened, d);
  }
};

// With the per-channel L and H of the parameters: d up to the split: (d × L) >> 7; above it:
// 255 − (((255 − d) × H) >> 7). The plain path splits after 128, the MMX path before it.
template <int kLastLow>
struct OverlayOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t, const OpParams& p) {
    std::uint32_t out = d & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
      const int dc = pixel::Channel(d, i);
      const int l = pixel::Channel(p.low, i);
      const int h = pixel::Channel(p.high, i);
      const int v = dc <= kLastLow ? (dc * l) >> 7 : 255 - (((255 - dc) * h) >> 7);
      out |= static_cast<std::uint32_t>(v) << (8 * i);
    }
    return out;
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R, const OpParams& p) {
    const R l = V::Lo16(V::Splat32(p.low));
    const R h = V::Lo16(V::Splat32(p.high));
    const R white = V::Splat16(255);
    const R split = V::Splat16(kLastLow);
    const R overlaid = vec::Map16<V>(d, d, [&](R d16, R) {
      const R low = V::Shr16(V::Mul16(d16, l), 7);
      const R high = V::Sub16(white, V::Shr16(V::Mul16(V::Sub16(white, d16), h), 7));
      return V::Select(V::Gt16(d16, split), high, low);
    });
    return vec::KeepAlpha<V>(overlaid, d);
  }
};
using OverlayPlain = OverlayOf<128>;
using OverlayMmx = OverlayOf<127>;

// min(d, c) and max(d, c).
struct DarkenKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return dc < sc ? dc : sc; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::Min8(d, V::Or(s, vec::AlphaMask<V>()));
  }
};

struct LightenKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return dc > sc ? dc : sc; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::Max8(d, vec::ClearAlpha<V>(s));
  }
};

// Where c is darker (lighter) than d: (d × (256 − a) + c × a) >> 8 with the colour's alpha a; elsewhere d.
template <bool kDarken>
struct DarkenLightenAlphaOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int a = pixel::Alpha(s);
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) {
      return (kDarken ? sc < dc : sc > dc) ? pixel::Lerp(sc, dc, a) : dc;
    });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R mixed = vec::Lerp16<V>(s16, d16, V::And(V::Alpha16(s16), colour));
      return V::Select(kDarken ? V::Gt16(d16, s16) : V::Gt16(s16, d16), mixed, d16);
    });
  }
};
using DarkenAlphaKeepA = DarkenLightenAlphaOf<true>;
using LightenAlphaKeepA = DarkenLightenAlphaOf<false>;

}  // namespace kernels::ops

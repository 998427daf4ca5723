#pragma once

#include <cstdint>

#include "03-image/kernels/ops/LayerOps.h"
#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/ScreenOverlayOps.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations that the quad kernels and the Sub kernels add to those of the span kernels. Where a quad
// member matches a span member its operation is shared; these are the rules only quads (or Sub) have.
namespace kernels::ops {

// All four bytes max(d − s, 0).
struct SubAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapAll(d, s, [](int dc, int sc) { return dc > sc ? dc - sc : 0; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::SubSat8(d, s);
  }
};

// Colour max(d − (s >> 1), 0).
struct SubHalfKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return dc > (sc >> 1) ? dc - (sc >> 1) : 0; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::SubSat8(d, vec::ClearAlpha<V>(vec::ShiftBytes<V>(s, 1)));
  }
};

// All four max(d − ((s + 1) >> 1), 0).
struct SubHalfRoundAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapAll(d, s, [](int dc, int sc) { return dc > ((sc + 1) >> 1) ? dc - ((sc + 1) >> 1) : 0; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::SubSat8(d, V::Avg8(s, V::Zero()));
  }
};

// All four max(d − ((s × sa) >> 8), 0); no shortcut.
struct SubAlphaAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    return pixel::MapAll(d, s, [&](int dc, int sc) {
      const int t = (sc * sa) >> 8;
      return dc > t ? dc - t : 0;
    });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) {
      const R t = vec::Scale16<V>(s16, V::Alpha16(s16));
      return V::Sub16(d16, V::Min16(d16, t));
    });
  }
};

// Quad Normal, plain path: e = (sa × (o + 1)) >> 8; e 0: unchanged; e 255: copy; else colour blended by e,
// alpha 0.
struct AlphaOpacityQuad {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int e = (pixel::Alpha(s) * (p.opacity + 1)) >> 8;
    if (e == 0) {
      return d;
    }
    if (e == 255) {
      return s;
    }
    return pixel::MapColour(d, s, 0, [&](int dc, int sc) { return pixel::Lerp(sc, dc, e); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o1 = V::Splat16(p.opacity + 1);
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R e = vec::Scale16<V>(V::Alpha16(s16), o1);
      const R mixed = V::And(vec::Lerp16<V>(s16, d16, e), colour);
      return V::Select(V::Eq16(e, V::Zero()), d16, V::Select(V::Eq16(e, V::Splat16(255)), s16, mixed));
    });
  }
};

// Quad Layer, MMX path: a = (sa × o) >> 8 (o 256 for the member without opacity); sa 0: unchanged; otherwise the
// three source-over cases with the MMX general formula, the da 0 case writing the texel's colour with alpha a.
template <bool kOpacity>
struct LayerAlphaMmxOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    if (sa == 0) {
      return d;
    }
    const int a = kOpacity ? (sa * p.opacity) >> 8 : sa;
    return layer_detail::Pixel<layer_detail::General::kOpacityMmx>(d, s, a);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R sa = V::Alpha16(s16);
      const R a = kOpacity ? vec::Scale16<V>(sa, o) : sa;
      const R mixed = layer_detail::Vector16<layer_detail::General::kOpacityMmx, V>(d16, s16, a);
      return V::Select(V::Eq16(sa, V::Zero()), d16, mixed);
    });
  }
};
using LayerAlphaMmx = LayerAlphaMmxOf<false>;
using LayerAlphaOpacityMmx = LayerAlphaMmxOf<true>;

// The tint kernels: the texel's channels times the tint's (B, G, R in the parameters' `low`) >> 8; the MMX path
// runs the alpha lane with a tint of 255. The Alpha members then blend that over the destination by sa.
template <bool kAlphaWeighted, AlphaLane kAlpha>
struct ModulateOf {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    std::uint32_t out = 0;
    for (int i = 0; i < (kAlpha == AlphaLane::kZero ? 3 : 4); ++i) {
      const int t = i == 3 ? 255 : pixel::Channel(p.low, i);
      const int m = (pixel::Channel(s, i) * t) >> 8;
      const int v = kAlphaWeighted ? pixel::Lerp(m, pixel::Channel(d, i), sa) : m;
      out |= static_cast<std::uint32_t>(v) << (8 * i);
    }
    return out;
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R tint = V::Or(V::Lo16(V::Splat32(p.low)), vec::AlphaLane16<V>());
    const R t = V::And(tint, V::Splat16(255));
    const R result = vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R m = vec::Scale16<V>(s16, t);
      if constexpr (kAlphaWeighted) {
        return vec::Lerp16<V>(m, d16, V::Alpha16(s16));
      } else {
        return m;
      }
    });
    return kAlpha == AlphaLane::kZero ? vec::ClearAlpha<V>(result) : result;
  }
};
using ModulateA0 = ModulateOf<false, AlphaLane::kZero>;
using ModulateAll = ModulateOf<false, AlphaLane::kLane>;
using ModulateAlphaA0 = ModulateOf<true, AlphaLane::kZero>;
using ModulateAlphaAll = ModulateOf<true, AlphaLane::kLane>;

// Bilinear quad, plain path: colour of the filtered texel, alpha 0.
struct CopyColourA0 {
  static std::uint32_t Pixel(std::uint32_t, std::uint32_t s, const OpParams&) { return s & 0x00FFFFFFu; }
  template <class V, class R = typename V::R>
  static R Vector(R, R s, const OpParams&) {
    return vec::ClearAlpha<V>(s);
  }
};

// Bilinear quad, plain path: weight a from the filtered alpha (kOpacity: (tA × (o + 1)) >> 8); a 0: unchanged;
// a 255: colour of the texel, alpha 0; else colour blended by a, alpha 0.
template <bool kOpacity>
struct FilteredAlphaA0Of {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int ta = pixel::Alpha(s);
    const int a = kOpacity ? (ta * (p.opacity + 1)) >> 8 : ta;
    if (a == 0) {
      return d;
    }
    if (a == 255) {
      return s & 0x00FFFFFFu;
    }
    return pixel::MapColour(d, s, 0, [&](int dc, int sc) { return pixel::Lerp(sc, dc, a); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o1 = V::Splat16(p.opacity + 1);
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R ta = V::Alpha16(s16);
      const R a = kOpacity ? vec::Scale16<V>(ta, o1) : ta;
      const R mixed = V::Select(V::Eq16(a, V::Splat16(255)), s16, vec::Lerp16<V>(s16, d16, a));
      return V::Select(V::Eq16(a, V::Zero()), d16, V::And(mixed, colour));
    });
  }
};
using FilteredAlphaA0 = FilteredAlphaA0Of<false>;
using FilteredAlphaOpacityA0 = FilteredAlphaA0Of<true>;

// Bilinear quad, MMX path: k = (tA × (o + 1)) >> 8, no shortcuts; colour blended by k, alpha kept.
struct FilteredAlphaOpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int k = (pixel::Alpha(s) * (p.opacity + 1)) >> 8;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::Lerp(sc, dc, k); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o1 = V::Splat16(p.opacity + 1);
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R k = V::And(vec::Scale16<V>(V::Alpha16(s16), o1), colour);
      return vec::Lerp16<V>(s16, d16, k);
    });
  }
};

}  // namespace kernels::ops

#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations that write B, G and R by a per-channel rule and keep the destination alpha, where a partial
// weight w changes the rule itself (Darken, Lighten, HardLight, Sub, and Add on quads) rather than blending its
// result. A rule gives Full(d, s) for the whole source and Weighted(d, s, w) for 0 < w < 255.
namespace kernels::ops {

namespace weighted_detail {

// d − floor((d − s + 1) × w / 256) where s lies on the mode's side of d, else d.
template <bool kDarken>
struct DarkenLightenRule {
  static int Full(int d, int s) { return kDarken ? (s < d ? s : d) : (s > d ? s : d); }
  static int Weighted(int d, int s, int w) {
    const bool side = kDarken ? s < d : s > d;
    return side ? d - (((d - s + 1) * w) >> 8) : d;
  }
  template <class V, class R = typename V::R>
  static R Full16(R d16, R s16) {
    return kDarken ? V::Min16(d16, s16) : V::Max16(d16, s16);
  }
  template <class V, class R = typename V::R>
  static R Weighted16(R d16, R s16, R w16) {
    const R one = V::Splat16(1);
    if constexpr (kDarken) {
      // (d − s + 1) × w stays below 65536 where s < d.
      const R moved = V::Sub16(d16, V::Shr16(V::Mul16(V::Add16(V::Sub16(d16, s16), one), w16), 8));
      return V::Select(V::Gt16(d16, s16), moved, d16);
    } else {
      // d + ceil((s − d − 1) × w / 256).
      const R product = V::Mul16(V::Sub16(V::Sub16(s16, d16), one), w16);
      const R moved = V::Add16(d16, V::Shr16(V::Add16(product, V::Splat16(255)), 8));
      return V::Select(V::Gt16(s16, d16), moved, d16);
    }
  }
};

// HardLight of v onto d, with the source first pulled toward grey 128: v = 128 − floor((128 − s) × w / 256).
struct HardLightRule {
  static int Of(int d, int v) { return v < 128 ? (d * v) >> 7 : 255 - (((255 - d) * (255 - v)) >> 7); }
  static int Full(int d, int s) { return Of(d, s); }
  static int Weighted(int d, int s, int w) { return Of(d, 128 - (((128 - s) * w) >> 8)); }
  template <class V, class R = typename V::R>
  static R Of16(R d16, R v16) {
    const R white = V::Splat16(255);
    const R low = V::Shr16(V::Mul16(d16, v16), 7);
    const R high = V::Sub16(white, V::Shr16(V::Mul16(V::Sub16(white, d16), V::Sub16(white, v16)), 7));
    return V::Select(V::Gt16(V::Splat16(128), v16), low, high);
  }
  template <class V, class R = typename V::R>
  static R Full16(R d16, R s16) {
    return Of16<V>(d16, s16);
  }
  template <class V, class R = typename V::R>
  static R Weighted16(R d16, R s16, R w16) {
    // (128 − s) × w lies in −32385..32640; moved up by 32768 it shifts as an unsigned value, which floors.
    const R product = V::Mul16(V::Sub16(V::Splat16(128), s16), w16);
    const R floored = V::Shr16(V::Add16(product, V::Splat16(0x8000)), 8);  // floor(product / 256) + 128
    return Of16<V>(d16, V::Sub16(V::Splat16(256), floored));
  }
};

// max(d − t, 0) with t = s, or (s × w) >> 8.
struct SubRule {
  static int Full(int d, int s) { return d > s ? d - s : 0; }
  static int Weighted(int d, int s, int w) { return Full(d, (s * w) >> 8); }
  template <class V, class R = typename V::R>
  static R Full16(R d16, R s16) {
    return V::Sub16(d16, V::Min16(d16, s16));
  }
  template <class V, class R = typename V::R>
  static R Weighted16(R d16, R s16, R w16) {
    return Full16<V>(d16, vec::Scale16<V>(s16, w16));
  }
};

// min(d + t, 255) with t = s, or (s × w) >> 8 (the pack saturates).
struct AddRule {
  static int Full(int d, int s) { return pixel::AddSat(d, s); }
  static int Weighted(int d, int s, int w) { return pixel::AddSat(d, (s * w) >> 8); }
  template <class V, class R = typename V::R>
  static R Full16(R d16, R s16) {
    return V::Add16(d16, s16);
  }
  template <class V, class R = typename V::R>
  static R Weighted16(R d16, R s16, R w16) {
    return V::Add16(d16, vec::Scale16<V>(s16, w16));
  }
};

// Where the weight comes from.
enum class Weight {
  kFull,               // always the whole source
  kOpacity,            // o
  kAlpha,              // sa
  kAlphaOpacityPlus1,  // ((sa + 1) × o) >> 8, the translation and stretch members
  kQuadAlphaOpacity,   // (sa × (o + 1)) >> 8, the quad members
  kAlphaOpacity,       // (sa × o) >> 8, the MMX and SSE paths
};

inline int WeightOf(Weight kind, int sa, int o) {
  switch (kind) {
    case Weight::kFull:
      return 255;
    case Weight::kOpacity:
      return o;
    case Weight::kAlpha:
      return sa;
    case Weight::kAlphaOpacityPlus1:
      return ((sa + 1) * o) >> 8;
    case Weight::kQuadAlphaOpacity:
      return (sa * (o + 1)) >> 8;
    case Weight::kAlphaOpacity:
      return (sa * o) >> 8;
  }
  return 0;
}

template <Weight kKind, class V, class R = typename V::R>
R Weight16(R s16, const OpParams& p) {
  const R o = V::Splat16(p.opacity);
  if constexpr (kKind == Weight::kFull) {
    return V::Splat16(255);
  } else if constexpr (kKind == Weight::kOpacity) {
    return o;
  } else if constexpr (kKind == Weight::kAlpha) {
    return V::Alpha16(s16);
  } else if constexpr (kKind == Weight::kAlphaOpacityPlus1) {
    return vec::Scale16<V>(V::Add16(V::Alpha16(s16), V::Splat16(1)), o);
  } else if constexpr (kKind == Weight::kQuadAlphaOpacity) {
    return vec::Scale16<V>(V::Alpha16(s16), V::Add16(o, V::Splat16(1)));
  } else {
    return vec::Scale16<V>(V::Alpha16(s16), o);
  }
}

}  // namespace weighted_detail

// The rule with the member's weight w: with kShortcuts, w 0 leaves the pixel and w 255 takes the full rule;
// without, every pixel takes the weighted rule (the full one only for Weight::kFull).
template <class Rule, weighted_detail::Weight kKind, bool kShortcuts>
struct WeightedKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    using weighted_detail::Weight;
    const int w = weighted_detail::WeightOf(kKind, pixel::Alpha(s), p.opacity);
    if (kKind == Weight::kFull || (kShortcuts && w == 255)) {
      return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return Rule::Full(dc, sc); });
    }
    if (kShortcuts && w == 0) {
      return d;
    }
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return Rule::Weighted(dc, sc, w); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    using weighted_detail::Weight;
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      R result;
      if constexpr (kKind == Weight::kFull) {
        result = Rule::template Full16<V>(d16, s16);
      } else {
        const R w = weighted_detail::Weight16<kKind, V>(s16, p);
        result = Rule::template Weighted16<V>(d16, s16, w);
        if constexpr (kShortcuts) {
          result = V::Select(V::Eq16(w, V::Splat16(255)), Rule::template Full16<V>(d16, s16), result);
          result = V::Select(V::Eq16(w, V::Zero()), d16, result);
        }
      }
      return V::Select(colour, result, d16);
    });
  }
};

// The SIMD Darken and Lighten paths: the source blended over the destination by the weight, then limited by
// the destination (min for Darken, max for Lighten). Opacity: colour lanes weighted o, alpha lane 0.
template <bool kDarken>
struct DarkenLightenOpacityLimit {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) {
      return weighted_detail::DarkenLightenRule<kDarken>::Full(dc, pixel::Lerp(sc, dc, p.opacity));
    });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    const R w = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      return weighted_detail::DarkenLightenRule<kDarken>::template Full16<V>(d16, vec::Lerp16<V>(s16, d16, w));
    });
  }
};

// sa 0: unchanged; sa 255: all four bytes min (max) of d and s; else all four lanes blended by sa, then limited.
template <bool kDarken>
struct DarkenLightenAlphaLimit {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    using Rule = weighted_detail::DarkenLightenRule<kDarken>;
    const int sa = pixel::Alpha(s);
    if (sa == 0) {
      return d;
    }
    if (sa == 255) {
      return pixel::MapAll(d, s, [](int dc, int sc) { return Rule::Full(dc, sc); });
    }
    return pixel::MapAll(d, s, [&](int dc, int sc) { return Rule::Full(dc, pixel::Lerp(sc, dc, sa)); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    using Rule = weighted_detail::DarkenLightenRule<kDarken>;
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R sa = V::Alpha16(s16);
      const R limited = Rule::template Full16<V>(d16, vec::Lerp16<V>(s16, d16, sa));
      return V::Select(V::Eq16(sa, V::Splat16(255)), Rule::template Full16<V>(d16, s16), limited);
    });
  }
};

// e = (sa × o) >> 8 on the colour lanes (the alpha lane 0), blended and limited.
template <bool kDarken>
struct DarkenLightenAlphaOpacityLimit {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int e = (pixel::Alpha(s) * p.opacity) >> 8;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) {
      return weighted_detail::DarkenLightenRule<kDarken>::Full(dc, pixel::Lerp(sc, dc, e));
    });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    const R oColour = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R e = vec::Scale16<V>(V::Alpha16(s16), oColour);
      return weighted_detail::DarkenLightenRule<kDarken>::template Full16<V>(d16, vec::Lerp16<V>(s16, d16, e));
    });
  }
};

// All four bytes min (max) of d and s.
template <bool kDarken>
struct DarkenLightenAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapAll(d, s,
                         [](int dc, int sc) { return weighted_detail::DarkenLightenRule<kDarken>::Full(dc, sc); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return kDarken ? V::Min8(d, s) : V::Max8(d, s);
  }
};

using weighted_detail::Weight;
template <bool kDarken, Weight kKind>
using DarkenLightenWeighted =
    WeightedKeepA<weighted_detail::DarkenLightenRule<kDarken>, kKind, kKind != Weight::kOpacity>;

using DarkenOpacityPlain = DarkenLightenWeighted<true, Weight::kOpacity>;
using DarkenAlphaPlain = DarkenLightenWeighted<true, Weight::kAlpha>;
using DarkenAlphaOpacityPlain = DarkenLightenWeighted<true, Weight::kAlphaOpacityPlus1>;
using DarkenAlphaOpacityQuad = DarkenLightenWeighted<true, Weight::kQuadAlphaOpacity>;
using LightenOpacityPlain = DarkenLightenWeighted<false, Weight::kOpacity>;
using LightenAlphaPlain = DarkenLightenWeighted<false, Weight::kAlpha>;
using LightenAlphaOpacityPlain = DarkenLightenWeighted<false, Weight::kAlphaOpacityPlus1>;
using LightenAlphaOpacityQuad = DarkenLightenWeighted<false, Weight::kQuadAlphaOpacity>;
using DarkenAll = DarkenLightenAll<true>;
using LightenAll = DarkenLightenAll<false>;
using DarkenOpacityLimit = DarkenLightenOpacityLimit<true>;
using LightenOpacityLimit = DarkenLightenOpacityLimit<false>;
using DarkenAlphaLimit = DarkenLightenAlphaLimit<true>;
using LightenAlphaLimit = DarkenLightenAlphaLimit<false>;
using DarkenAlphaOpacityLimit = DarkenLightenAlphaOpacityLimit<true>;
using LightenAlphaOpacityLimit = DarkenLightenAlphaOpacityLimit<false>;

using HardLightKeepA = WeightedKeepA<weighted_detail::HardLightRule, Weight::kFull, false>;
using HardLightOpacity = WeightedKeepA<weighted_detail::HardLightRule, Weight::kOpacity, false>;
using HardLightAlpha = WeightedKeepA<weighted_detail::HardLightRule, Weight::kAlpha, true>;
using HardLightAlphaOpacity = WeightedKeepA<weighted_detail::HardLightRule, Weight::kAlphaOpacityPlus1, true>;
using HardLightAlphaOpacityQuad = WeightedKeepA<weighted_detail::HardLightRule, Weight::kQuadAlphaOpacity, true>;

using SubOpacityKeepA = WeightedKeepA<weighted_detail::SubRule, Weight::kOpacity, false>;
using SubAlphaPlain = WeightedKeepA<weighted_detail::SubRule, Weight::kAlpha, true>;
using SubAlphaOpacityPlain = WeightedKeepA<weighted_detail::SubRule, Weight::kAlphaOpacityPlus1, true>;
using SubAlphaOpacityQuad = WeightedKeepA<weighted_detail::SubRule, Weight::kQuadAlphaOpacity, true>;
using SubAlphaOpacityKeepA = WeightedKeepA<weighted_detail::SubRule, Weight::kAlphaOpacity, false>;

using AddAlphaOpacityQuad = WeightedKeepA<weighted_detail::AddRule, Weight::kQuadAlphaOpacity, true>;
// No shortcuts: the bilinear quad MMX path.
using AddQuadAlphaOpacityKeepA = WeightedKeepA<weighted_detail::AddRule, Weight::kQuadAlphaOpacity, false>;

}  // namespace kernels::ops

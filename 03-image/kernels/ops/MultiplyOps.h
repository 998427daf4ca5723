/*
 * Darkens destination pixels by a factor derived from the source, using stateless structs that
 * hold one rule each. Pixel works on one packed pixel with plain integers, and Vector applies the
 * same rule to a register, going to 16-bit lanes through vec::Map16. Both forms build the factor
 * first, settle what the alpha lane receives, and multiply last through the helpers in
 * multiply_detail. The shifts truncate, so a rule must be changed in both forms, with the same
 * order of shifts, or their results drift apart.
 */
#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the Multiply kernels and fills: each channel becomes (t × d) >> 8 with a factor t from the
// source. A partial weight pulls the source toward white first. The KeepA members leave the destination alpha; the
// Mmx members run the alpha lane through the same multiplication with their own alpha factor.
namespace kernels::ops {

namespace multiply_detail {

// (t × d) >> 8 per lane; an alpha-lane factor of 256 keeps the destination alpha.
template <class V, class R = typename V::R>
R Multiply16(R d16, R t16) {
  // The largest factor in use is 256, and 256 × 255 = 65280 still fits an unsigned 16-bit lane.
  return vec::Scale16<V>(d16, t16);
}

template <class V, class R = typename V::R>
R KeepAlphaFactor(R t16) {
  // The factor is 256 and not 255 because alpha 200 must give (256 × 200) >> 8 = 200; 255 would
  // give 199.
  return V::Select(vec::AlphaLane16<V>(), V::Splat16(256), t16);
}

// The factor callback sees only the source channel; opacity or source alpha come in through the
// caller's capture. A factor of 255 is not neutral: d = 200 becomes (255 × 200) >> 8 = 199, so
// even a white source takes one from a nonzero channel.
template <class F>
std::uint32_t MultiplyColour(std::uint32_t d, std::uint32_t s, F factor) {
  return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return (factor(sc) * dc) >> 8; });
}

template <class F>
std::uint32_t MultiplyWithAlpha(std::uint32_t d, std::uint32_t s, F factor, int alphaFactor) {
  // Overwrites the alpha that MultiplyColour carried over from d. The alpha factor has to stay
  // within 0..256 so that the product fits the byte after the shift.
  return pixel::WithAlpha(MultiplyColour(d, s, factor), (alphaFactor * pixel::Alpha(d)) >> 8);
}

}  // namespace multiply_detail

// t = s.
struct MultiplyKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return multiply_detail::MultiplyColour(d, s, [](int sc) { return sc; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) {
      // The alpha lane of s16 holds the source alpha, which would scale the destination alpha if
      // it were not replaced before the multiplication.
      return multiply_detail::Multiply16<V>(d16, multiply_detail::KeepAlphaFactor<V>(s16));
    });
  }
};

// t = s in all four lanes.
struct MultiplyAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // Source alpha acts as one more factor: sa = 128 over a destination alpha of 255 leaves 127.
    return pixel::MapAll(d, s, [](int dc, int sc) { return (sc * dc) >> 8; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) { return multiply_detail::Multiply16<V>(d16, s16); });
  }
};

// t = pw(s, o); Mmx: alpha factor 255.
struct MultiplyOpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // With s = 55 and o = 128 the factor is 255 − ((200 × 128) >> 8) = 155, so d = 200 becomes
    // 121. Opacity 0 gives 255, not 256, and so still lowers nonzero channels by one.
    return multiply_detail::MultiplyColour(d, s, [&](int sc) { return pixel::PullWhite(sc, p.opacity); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      // The replacement must come after the pull; done before it, the 256 would be pulled too and
      // no longer keep the alpha.
      return multiply_detail::Multiply16<V>(d16, multiply_detail::KeepAlphaFactor<V>(vec::PullWhite16<V>(s16, o)));
    });
  }
};

struct MultiplyOpacityMmx {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // The fixed 255 takes one from a nonzero destination alpha whatever the source alpha and
    // opacity are.
    return multiply_detail::MultiplyWithAlpha(
        d, s, [&](int sc) { return pixel::PullWhite(sc, p.opacity); }, 255);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    const R oColour = V::Pattern16(o, o, o, 0);  // the alpha lane pulled by 0 gives the factor 255
    return vec::Map16<V>(
        d, s, [&](R d16, R s16) { return multiply_detail::Multiply16<V>(d16, vec::PullWhite16<V>(s16, oColour)); });
  }
};

// t = (s >> 1) + 128; Mmx: alpha factor sa >> 1.
struct MultiplyHalfKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // The factor runs from 128 to 255, so black halves the destination. For s = 100 it is 178, and
    // d = 200 becomes 139.
    return multiply_detail::MultiplyColour(d, s, [](int sc) { return (sc >> 1) + 128; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R half = V::Splat16(128);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      return multiply_detail::Multiply16<V>(d16, multiply_detail::KeepAlphaFactor<V>(V::Add16(V::Shr16(s16, 1), half)));
    });
  }
};

struct MultiplyHalfMmx {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // The alpha factor lacks the 128 offset and is at most 127: a destination alpha of 255 under
    // sa = 255 drops to 126.
    return multiply_detail::MultiplyWithAlpha(
        d, s, [](int sc) { return (sc >> 1) + 128; }, pixel::Alpha(s) >> 1);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The zero in the last lane leaves plain sa >> 1 there, matching the scalar alpha factor.
    const R half = V::Pattern16(128, 128, 128, 0);
    return vec::Map16<V>(
        d, s, [&](R d16, R s16) { return multiply_detail::Multiply16<V>(d16, V::Add16(V::Shr16(s16, 1), half)); });
  }
};

// t = pw(s, sa); Mmx: alpha factor pw(sa, sa).
struct MultiplyAlphaKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    // There is no early return for sa = 0: the factor is then 255, which still lowers nonzero
    // colours by one.
    return multiply_detail::MultiplyColour(d, s, [&](int sc) { return pixel::PullWhite(sc, sa); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) {
      // V::Alpha16 spreads each pixel's own alpha over its four lanes, so neighbours in a register
      // keep separate weights.
      return multiply_detail::Multiply16<V>(
          d16, multiply_detail::KeepAlphaFactor<V>(vec::PullWhite16<V>(s16, V::Alpha16(s16))));
    });
  }
};

struct MultiplyAlphaMmx {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    // The alpha factor dips in the middle: sa = 0 and sa = 255 both give 255, while sa = 128 gives
    // 255 − ((127 × 128) >> 8) = 192.
    return multiply_detail::MultiplyWithAlpha(
        d, s, [&](int sc) { return pixel::PullWhite(sc, sa); }, pixel::PullWhite(sa, sa));
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) {
      // The alpha lane needs no special case, since both its value and its weight are already sa.
      return multiply_detail::Multiply16<V>(d16, vec::PullWhite16<V>(s16, V::Alpha16(s16)));
    });
  }
};

// t = 255 − (((((255 − s) × o) >> 8) × sa) >> 8); Mmx: alpha factor 255.
struct MultiplyAlphaOpacityKeepA {
  // Each product is truncated, so the order counts: with 255 − sc = 3, o = 128 and sa = 200 the
  // steps give 1, then 0, hence 255; weighting by sa first would give 254.
  static int Factor(int sc, int sa, int o) { return 255 - (((((255 - sc) * o) >> 8) * sa) >> 8); }
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    return multiply_detail::MultiplyColour(d, s, [&](int sc) { return Factor(sc, sa, p.opacity); });
  }
  // The opacity comes as a register so that the caller decides the alpha lane: the KeepA form
  // passes a uniform value and replaces that lane afterwards, the Mmx form passes 0 there.
  template <class V, class R = typename V::R>
  static R Vector16(R s16, R o) {
    const R white = V::Splat16(255);
    return V::Sub16(white, vec::Scale16<V>(vec::Scale16<V>(V::Sub16(white, s16), o), V::Alpha16(s16)));
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      return multiply_detail::Multiply16<V>(d16, multiply_detail::KeepAlphaFactor<V>(Vector16<V>(s16, o)));
    });
  }
};

struct MultiplyAlphaOpacityMmx {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    return multiply_detail::MultiplyWithAlpha(
        d, s, [&](int sc) { return MultiplyAlphaOpacityKeepA::Factor(sc, sa, p.opacity); }, 255);
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    const R oColour = V::Pattern16(o, o, o, 0);  // the alpha lane pulled by 0 gives the factor 255
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      // The zero opacity stays zero through the second scaling by sa, so no alpha replacement is
      // needed here.
      return multiply_detail::Multiply16<V>(d16, MultiplyAlphaOpacityKeepA::Vector16<V>(s16, oColour));
    });
  }
};

}  // namespace kernels::ops

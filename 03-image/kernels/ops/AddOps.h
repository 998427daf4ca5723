/*
 * Each operation states one blend rule twice: Pixel works on a single packed pixel, Vector on a
 * register of pixels through the traits class V, so a change to one has to be made in the other.
 * Unweighted and halved sources are added directly on bytes. Weighted ones widen to 16-bit lanes
 * with Map16, multiply there and narrow again. The weight comes from the opacity, the source alpha
 * or both, and is applied with a shift by 8 rather than a division by 255. Operations that keep
 * the destination alpha do so in the vector code by making the amount added to that channel zero.
 */
#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the Add kernels and fills: the (weighted) source added to the destination with saturation.
namespace kernels::ops {

namespace add_detail {

// d + ((s × w) >> 8) on 16-bit lanes, saturated by the pack.
template <class V, class R = typename V::R>
R AddScaled16(R d16, R s16, R w) {
  // With s up to 255 and a weight up to 256 the product is at most 65280, which still fits an
  // unsigned 16-bit lane. The sum can reach 510, so it must stay in 16 bits until the pack.
  return V::Add16(d16, vec::Scale16<V>(s16, w));
}

// The weight that adds s whole where w is 255 (256 × s >> 8 = s).
template <class V, class R = typename V::R>
R WholeAt255(R w) {
  // An equal lane compares as all ones, which is −1, so subtracting it turns 255 into 256. Other
  // lanes subtract 0 and keep their weight.
  return V::Sub16(w, V::Eq16(w, V::Splat16(255)));
}

}  // namespace add_detail

// Colour min(d + s, 255).
struct AddKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return pixel::AddSat(dc, sc); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // Clearing the source alpha makes the alpha byte add 0, so the destination alpha survives
    // without a separate merge.
    return V::AddSat8(d, vec::ClearAlpha<V>(s));
  }
};

// Alpha is treated as a fourth channel, so 200 + 100 ends at 255 there too.
struct AddAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapAll(d, s, [](int dc, int sc) { return pixel::AddSat(dc, sc); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::AddSat8(d, s);
  }
};

// Colour min(d + ((s × o) >> 8), 255).
struct AddOpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    return pixel::MapColour(d, s, pixel::Alpha(d),
                            [&](int dc, int sc) { return pixel::AddSat(dc, (sc * p.opacity) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    // The zero weight falls on the alpha lane and leaves the destination alpha as it was. Opacity
    // 255 is not raised to 256 here: s = 255 adds (255 × 255) >> 8 = 254.
    const R w = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return add_detail::AddScaled16<V>(d16, s16, w); });
  }
};

// The same truncating weight as in AddOpacityKeepA, but applied to alpha as well.
struct AddOpacityAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::AddSat(dc, (sc * p.opacity) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R w = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return add_detail::AddScaled16<V>(d16, s16, w); });
  }
};

// Colour min(d + (s >> 1), 255).
struct AddHalfKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return pixel::AddSat(dc, sc >> 1); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The halves are rounded down, so a channel of 1 adds nothing and 255 adds 127.
    return V::AddSat8(d, vec::ClearAlpha<V>(vec::ShiftBytes<V>(s, 1)));
  }
};

// All four min(d + ((s + 1) >> 1), 255).
struct AddHalfRoundAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapAll(d, s, [](int dc, int sc) { return pixel::AddSat(dc, (sc + 1) >> 1); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The byte average is (a + b + 1) >> 1, so averaging with zero gives the rounded-up half: 1
    // adds 1 and 255 adds 128.
    return V::AddSat8(d, V::Avg8(s, V::Zero()));
  }
};

// sa 255: colour min(d + s); sa 0: unchanged; else colour min(d + ((s × sa) >> 8)).
struct AddAlphaPlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    // The weight 256 makes an opaque source add exactly s; with 255 a channel of 255 would add
    // only 254.
    const int w = sa == 255 ? 256 : sa;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::AddSat(dc, (sc * w) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // A shortcut only: zero weights would leave d unchanged anyway. Mixed groups take the full
    // path below.
    if (vec::AllAlphaZero<V>(s)) {
      return d;
    }
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      // The mask comes after the correction, so the alpha lane ends with weight 0 whatever the
      // source alpha is.
      const R w = V::And(add_detail::WholeAt255<V>(V::Alpha16(s16)), colour);
      return add_detail::AddScaled16<V>(d16, s16, w);
    });
  }
};

// Colour min(d + ((s × sa) >> 8)); no shortcut.
struct AddAlphaKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    // Without the step to 256, even an opaque source loses a little: sa = 255 and s = 255 add 254,
    // and s = 1 adds 0.
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::AddSat(dc, (sc * sa) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(
        d, s, [&](R d16, R s16) { return add_detail::AddScaled16<V>(d16, s16, V::And(V::Alpha16(s16), colour)); });
  }
};

// All four min(d + ((s × sa) >> 8)); no shortcut.
struct AddAlphaAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::AddSat(dc, (sc * sa) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The weight is left unmasked, so the source alpha is scaled by itself: sa = 128 adds (128 ×
    // 128) >> 8 = 64 to the destination alpha.
    return vec::Map16<V>(d, s, [](R d16, R s16) { return add_detail::AddScaled16<V>(d16, s16, V::Alpha16(s16)); });
  }
};

// e = ((sa + 1) × o) >> 8; e 255: colour min(d + s); e 0: unchanged; else colour min(d + ((s × e) >> 8)).
struct AddAlphaOpacityPlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // The + 1 lets full alpha at full opacity reach (256 × 255) >> 8 = 255, which then becomes 256
    // and adds s whole. With sa = 0 and o = 255 the result is still 0.
    const int e = ((pixel::Alpha(s) + 1) * p.opacity) >> 8;
    const int w = e == 255 ? 256 : e;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::AddSat(dc, (sc * w) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    const R one = V::Splat16(1);
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      // The sum sa + 1 is at most 256, so its product with an opacity up to 255 stays within an
      // unsigned 16-bit lane.
      const R e = vec::Scale16<V>(V::Add16(V::Alpha16(s16), one), o);
      return add_detail::AddScaled16<V>(d16, s16, V::And(add_detail::WholeAt255<V>(e), colour));
    });
  }
};

// e = (sa × o) >> 8; colour min(d + ((s × e) >> 8)).
struct AddAlphaOpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int e = (pixel::Alpha(s) * p.opacity) >> 8;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::AddSat(dc, (sc * e) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    // The zero in the alpha lane carries through to e, so no later mask is needed.
    const R oColour = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      return add_detail::AddScaled16<V>(d16, s16, vec::Scale16<V>(V::Alpha16(s16), oColour));
    });
  }
};

// e = (sa × o) >> 8; all four min(d + ((s × e) >> 8)).
struct AddAlphaOpacityAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // Both shifts truncate, so the loss adds up: sa = 255 and o = 255 give e = 254, and a channel
    // of 255 then adds 253.
    const int e = (pixel::Alpha(s) * p.opacity) >> 8;
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::AddSat(dc, (sc * e) >> 8); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    return vec::Map16<V>(
        d, s, [&](R d16, R s16) { return add_detail::AddScaled16<V>(d16, s16, vec::Scale16<V>(V::Alpha16(s16), o)); });
  }
};

}  // namespace kernels::ops

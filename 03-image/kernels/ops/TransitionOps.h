#pragma once

#include <cstdint>

#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the transition kernels, which read a third pixel besides the destination d and the source
// a: the second image's pixel b (cross-fades), or the rule-mask weight w in b's blue byte (0: not drawn, 255:
// fully shown, between: a partial weight). Pixel is the scalar model, Vector the same on a register, bit for bit.
namespace kernels {

struct TransitionParams {
  int l = 0;   // trunc(p × 255)
  int wA = 0;  // opacity members: the first image's weight
  int wB = 0;  // and the second's
  int opacity = 255;
  bool alphaA = false;  // the image's alpha flag: its pixel alphas count, else they read as 255
  bool alphaB = false;
};

}  // namespace kernels

namespace kernels::ops {

namespace transition_detail {

inline bool SameColour(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

// All ones in each lane of a pixel whose three colour lanes equal.
template <class V, class R = typename V::R>
R SameColourMask16(R a16, R b16) {
  const R eq = V::Or(V::Eq16(a16, b16), vec::AlphaLane16<V>());
  // eq is all ones in a pixel's four lanes exactly when its colours match; a lane-wise AND across the pixel
  // spreads a single false: lane 0 and 1, 2 and 3, then the pairs.
  const R pairs = V::And(eq, V::Or(V::Shl32(eq, 16), V::Shr32(eq, 16)));
  const R both = V::And(pairs, V::Lane0x16(pairs));
  return V::And(both, V::Alpha16(pairs));
}

inline int Alpha(std::uint32_t p, bool counts) { return counts ? pixel::Alpha(p) : 255; }

template <class V, class R = typename V::R>
R Alpha16(R p16, bool counts) {
  return counts ? V::Alpha16(p16) : V::Splat16(255);
}

// (d × (256 − k) + b × kB + a × kA) >> 8 per lane.
inline int Mix3(int d, int a, int b, int kA, int kB) { return (d * (256 - kA - kB) + b * kB + a * kA) >> 8; }

template <class V, class R = typename V::R>
R Mix3_16(R d16, R a16, R b16, R kA, R kB) {
  const R rest = V::Sub16(V::Sub16(V::Splat16(256), kA), kB);
  return V::Shr16(V::Add16(V::Add16(V::Mul16(d16, rest), V::Mul16(b16, kB)), V::Mul16(a16, kA)), 8);
}

// Colour from f, the destination alpha kept.
template <class F>
std::uint32_t Colour(std::uint32_t d, std::uint32_t a, std::uint32_t b, F f) {
  std::uint32_t out = d & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    out |= static_cast<std::uint32_t>(f(pixel::Channel(d, i), pixel::Channel(a, i), pixel::Channel(b, i))) << (8 * i);
  }
  return out;
}

// Runs f on the 16-bit lanes of the low and high halves of three registers.
template <class V, class F>
typename V::R Map3(typename V::R d, typename V::R a, typename V::R b, F f) {
  return V::Pack16(f(V::Lo16(d), V::Lo16(a), V::Lo16(b)), f(V::Hi16(d), V::Hi16(a), V::Hi16(b)));
}

template <class V, class R = typename V::R>
R KeepAlpha16(R result16, R d16) {
  return V::Select(vec::AlphaLane16<V>(), d16, result16);
}

}  // namespace transition_detail

// Equal colours: a whole; else colour (a × (256 − l) + b × l) >> 8, the destination alpha kept.
struct CrossFadePlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t a, std::uint32_t b, const TransitionParams& p) {
    if (transition_detail::SameColour(a, b)) {
      return a;
    }
    return transition_detail::Colour(d, a, b, [&](int, int ac, int bc) { return pixel::Lerp(bc, ac, p.l); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R a, R b, const TransitionParams& p) {
    using namespace transition_detail;
    const R l = V::Splat16(p.l);
    return Map3<V>(d, a, b, [&](R d16, R a16, R b16) {
      const R mixed = KeepAlpha16<V>(vec::Lerp16<V>(b16, a16, l), d16);
      return V::Select(SameColourMask16<V>(a16, b16), a16, mixed);
    });
  }
};

// Colour as the plain path, the alpha byte a's.
struct CrossFadeMmx {
  static std::uint32_t Pixel(std::uint32_t, std::uint32_t a, std::uint32_t b, const TransitionParams& p) {
    return transition_detail::Colour(a, a, b, [&](int, int ac, int bc) { return pixel::Lerp(bc, ac, p.l); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R a, R b, const TransitionParams& p) {
    const R l = V::Pattern16(p.l, p.l, p.l, 0);
    return transition_detail::Map3<V>(d, a, b, [&](R, R a16, R b16) { return vec::Lerp16<V>(b16, a16, l); });
  }
};

// Equal: (d × (256 − o) + a × o) >> 8; else (d × (256 − o) + b × wB + a × wA) >> 8; alpha kept.
struct CrossFadeOpacityPlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t a, std::uint32_t b, const TransitionParams& p) {
    if (transition_detail::SameColour(a, b)) {
      return transition_detail::Colour(d, a, b, [&](int dc, int ac, int) { return pixel::Lerp(ac, dc, p.opacity); });
    }
    return transition_detail::Colour(
        d, a, b, [&](int dc, int ac, int bc) { return (dc * (256 - p.opacity) + bc * p.wB + ac * p.wA) >> 8; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R a, R b, const TransitionParams& p) {
    using namespace transition_detail;
    const R o = V::Splat16(p.opacity);
    const R wA = V::Splat16(p.wA);
    const R wB = V::Splat16(p.wB);
    const R rest = V::Splat16(256 - p.opacity);
    return Map3<V>(d, a, b, [&](R d16, R a16, R b16) {
      const R same = vec::Lerp16<V>(a16, d16, o);
      const R mixed = V::Shr16(V::Add16(V::Add16(V::Mul16(d16, rest), V::Mul16(b16, wB)), V::Mul16(a16, wA)), 8);
      return KeepAlpha16<V>(V::Select(SameColourMask16<V>(a16, b16), same, mixed), d16);
    });
  }
};

// Per-image alphas αA, αB (255 where the image has no alpha flag). Both 0: nothing. Both 255: equal a whole,
// else colour (a × (255 − l) + b × l) >> 8 (the MMX path writes alpha 0 there). Otherwise the weights kA of a
// and kB of b, with k = kA + kB: equal (d × (256 − k) + a × k) >> 8, else (d × (256 − k) + b × kB + a × kA) >> 8,
// alpha kept. Plain: kA = ((αA + 1) × (255 − l)) >> 8, kB = ((αB + 1) × l) >> 8; MMX: without the + 1, and equal
// colours take k = (αA × (255 − l) + αB × l) >> 8. Opacity (plain only): kA = ((αA + 1) × wA) >> 8,
// kB = ((αB + 1) × wB) >> 8, and no opaque shortcut.
template <bool kMmx, bool kOpacity>
struct CrossFadeAlphaOf {
  static void Weights(int alphaA, int alphaB, const TransitionParams& p, int& kA, int& kB) {
    if (kOpacity) {
      kA = ((alphaA + 1) * p.wA) >> 8;
      kB = ((alphaB + 1) * p.wB) >> 8;
    } else if (kMmx) {
      kA = (alphaA * (255 - p.l)) >> 8;
      kB = (alphaB * p.l) >> 8;
    } else {
      kA = ((alphaA + 1) * (255 - p.l)) >> 8;
      kB = ((alphaB + 1) * p.l) >> 8;
    }
  }
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t a, std::uint32_t b, const TransitionParams& p) {
    using namespace transition_detail;
    const int alphaA = Alpha(a, p.alphaA);
    const int alphaB = Alpha(b, p.alphaB);
    if (alphaA == 0 && alphaB == 0) {
      return d;
    }
    const bool same = SameColour(a, b);
    if (!kOpacity && alphaA == 255 && alphaB == 255) {
      if (same) {
        return a;
      }
      const std::uint32_t mixed =
          Colour(d, a, b, [&](int, int ac, int bc) { return (ac * (255 - p.l) + bc * p.l) >> 8; });
      return kMmx ? mixed & 0x00FFFFFFu : mixed;
    }
    int kA = 0;
    int kB = 0;
    Weights(alphaA, alphaB, p, kA, kB);
    if (same) {
      const int k = kMmx && !kOpacity ? (alphaA * (255 - p.l) + alphaB * p.l) >> 8 : kA + kB;
      return Colour(d, a, b, [&](int dc, int ac, int) { return pixel::Lerp(ac, dc, k); });
    }
    return Colour(d, a, b, [&](int dc, int ac, int bc) { return Mix3(dc, ac, bc, kA, kB); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R a, R b, const TransitionParams& p) {
    using namespace transition_detail;
    const R one = V::Splat16(1);
    const R full = V::Splat16(255);
    const R l = V::Splat16(p.l);
    const R rest = V::Splat16(255 - p.l);
    return Map3<V>(d, a, b, [&](R d16, R a16, R b16) {
      const R alphaA = Alpha16<V>(a16, p.alphaA);
      const R alphaB = Alpha16<V>(b16, p.alphaB);
      const R same = SameColourMask16<V>(a16, b16);
      R kA;
      R kB;
      if constexpr (kOpacity) {
        kA = vec::Scale16<V>(V::Add16(alphaA, one), V::Splat16(p.wA));
        kB = vec::Scale16<V>(V::Add16(alphaB, one), V::Splat16(p.wB));
      } else if constexpr (kMmx) {
        kA = vec::Scale16<V>(alphaA, rest);
        kB = vec::Scale16<V>(alphaB, l);
      } else {
        kA = vec::Scale16<V>(V::Add16(alphaA, one), rest);
        kB = vec::Scale16<V>(V::Add16(alphaB, one), l);
      }
      R k = V::Add16(kA, kB);
      if constexpr (kMmx && !kOpacity) {
        k = V::Shr16(V::Add16(V::Mul16(alphaA, rest), V::Mul16(alphaB, l)), 8);
      }
      R result = KeepAlpha16<V>(V::Select(same, vec::Lerp16<V>(a16, d16, k), Mix3_16<V>(d16, a16, b16, kA, kB)), d16);
      if constexpr (!kOpacity) {
        const R opaque = V::And(V::Eq16(alphaA, full), V::Eq16(alphaB, full));
        R mixed = V::Shr16(V::Add16(V::Mul16(a16, rest), V::Mul16(b16, l)), 8);
        mixed = kMmx ? V::AndNot(vec::AlphaLane16<V>(), mixed) : KeepAlpha16<V>(mixed, d16);
        result = V::Select(opaque, V::Select(same, a16, mixed), result);
      }
      const R nothing = V::And(V::Eq16(alphaA, V::Zero()), V::Eq16(alphaB, V::Zero()));
      return V::Select(nothing, d16, result);
    });
  }
};
using CrossFadeAlphaPlain = CrossFadeAlphaOf<false, false>;
using CrossFadeAlphaMmx = CrossFadeAlphaOf<true, false>;
using CrossFadeAlphaOpacityPlain = CrossFadeAlphaOf<false, true>;

// Rule mask with the weight w (b's blue byte) and the source alpha sa (kAlpha) and opacity o (kOpacity).
// Plain: w 0 nothing; sa 0 nothing; the blend weight is w, or at w 255 the next factor alone: w → o, sa, (sa × o)
// >> 8; partial w → (w × o) >> 8, (w × sa) >> 8, (w × sa × o) >> 16; sa 255 drops the alpha factor; w 255 with
// no factor left copies the source whole; colour blended, alpha kept. MMX: every visible pixel blends all four
// bytes by w, (w × o) >> 8, (sa × w) >> 8 (sa 255 as without the alpha) or (((sa × w) >> 8) × o) >> 8 (every
// sa), except that w 255 with no factor copies the source whole.
template <bool kMmx, bool kAlpha, bool kOpacity>
struct MaskedOf {
  // The MMX alpha-opacity member weighs by the alpha even where it is 255.
  static constexpr bool kEveryAlpha = kMmx && kOpacity;
  // The blend weight, or −1 for a whole copy.
  static int Weight(int w, int sa, int o) {
    const bool useAlpha = kAlpha && (sa != 255 || kEveryAlpha);
    if (kMmx) {
      int weight = useAlpha ? (sa * w) >> 8 : w;
      if (kOpacity) {
        weight = (weight * o) >> 8;
      }
      return !useAlpha && !kOpacity && w == 255 ? -1 : weight;
    }
    if (w == 255) {
      if (useAlpha) {
        return kOpacity ? (sa * o) >> 8 : sa;
      }
      return kOpacity ? o : -1;
    }
    if (useAlpha) {
      return kOpacity ? (w * sa * o) >> 16 : (w * sa) >> 8;
    }
    return kOpacity ? (w * o) >> 8 : w;
  }
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, std::uint32_t b, const TransitionParams& p) {
    const int w = pixel::Channel(b, 0);
    const int sa = pixel::Alpha(s);
    if (w == 0 || (kAlpha && sa == 0)) {
      return d;
    }
    const int weight = Weight(w, sa, p.opacity);
    if (weight < 0) {
      return s;
    }
    if (kMmx) {
      return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::Lerp(sc, dc, weight); });
    }
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::Lerp(sc, dc, weight); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, R b, const TransitionParams& p) {
    using namespace transition_detail;
    const R o = V::Splat16(p.opacity);
    const R full = V::Splat16(255);
    return Map3<V>(d, s, b, [&](R d16, R s16, R b16) {
      const R w = V::Lane0x16(b16);
      const R sa = V::Alpha16(s16);
      const R useAlpha = !kAlpha       ? V::Zero()
                         : kEveryAlpha ? V::Splat16(0xFFFF)
                                       : V::AndNot(V::Eq16(sa, full), V::Splat16(0xFFFF));
      R weight;
      if constexpr (kMmx) {
        weight = V::Select(useAlpha, vec::Scale16<V>(sa, w), w);
        if constexpr (kOpacity) {
          weight = vec::Scale16<V>(weight, o);
        }
      } else {
        const R whole = V::Eq16(w, full);
        R partial = kOpacity ? vec::Scale16<V>(w, o) : w;
        R atFull = kOpacity ? o : full;
        if constexpr (kAlpha) {
          const R ws = V::Mul16(w, sa);
          const R alphaPartial = kOpacity ? V::MulHi16(ws, o) : V::Shr16(ws, 8);
          const R alphaFull = kOpacity ? vec::Scale16<V>(sa, o) : sa;
          partial = V::Select(useAlpha, alphaPartial, partial);
          atFull = V::Select(useAlpha, alphaFull, atFull);
        }
        weight = V::Select(whole, atFull, partial);
      }
      R blended = vec::Lerp16<V>(s16, d16, weight);
      if constexpr (!kMmx) {
        blended = KeepAlpha16<V>(blended, d16);
      }
      R result = blended;
      if constexpr (!kOpacity) {
        // A whole copy where the mask shows the pixel fully and no other factor applies.
        const R copy = V::AndNot(useAlpha, V::Eq16(w, full));
        result = V::Select(copy, s16, blended);
      }
      R nothing = V::Eq16(w, V::Zero());
      if constexpr (kAlpha) {
        nothing = V::Or(nothing, V::Eq16(sa, V::Zero()));
      }
      return V::Select(nothing, d16, result);
    });
  }
};
using MaskedPlain = MaskedOf<false, false, false>;
using MaskedMmx = MaskedOf<true, false, false>;
using MaskedOpacityPlain = MaskedOf<false, false, true>;
using MaskedOpacityMmx = MaskedOf<true, false, true>;
using MaskedAlphaPlain = MaskedOf<false, true, false>;
using MaskedAlphaMmx = MaskedOf<true, true, false>;
using MaskedAlphaOpacityPlain = MaskedOf<false, true, true>;
using MaskedAlphaOpacityMmx = MaskedOf<true, true, true>;

}  // namespace kernels::ops

// Every transition operation; a new one is one struct above plus one line here.
#define MQ_TRANSITION_OPS(X)    \
  X(CrossFadePlain)             \
  X(CrossFadeMmx)               \
  X(CrossFadeOpacityPlain)      \
  X(CrossFadeAlphaPlain)        \
  X(CrossFadeAlphaMmx)          \
  X(CrossFadeAlphaOpacityPlain) \
  X(MaskedPlain)                \
  X(MaskedMmx)                  \
  X(MaskedOpacityPlain)         \
  X(MaskedOpacityMmx)           \
  X(MaskedAlphaPlain)           \
  X(MaskedAlphaMmx)             \
  X(MaskedAlphaOpacityPlain)    \
  X(MaskedAlphaOpacityMmx)

namespace kernels {

enum class TransitionOp : std::uint8_t {
  kNone,
#define MQ_TRANSITION_OP_ENUM(name) k##name,
  MQ_TRANSITION_OPS(MQ_TRANSITION_OP_ENUM)
#undef MQ_TRANSITION_OP_ENUM
      kCount
};
inline constexpr int kTransitionOpCount = static_cast<int>(TransitionOp::kCount);

using TransitionModelFn = std::uint32_t (*)(std::uint32_t d, std::uint32_t a, std::uint32_t b,
                                            const TransitionParams& params);
// dst[i] = op(dst[i], a[i], b[i]) over n pixels.
using TransitionFn = void (*)(std::uint32_t* dst, const std::uint32_t* a, const std::uint32_t* b, int n,
                              const TransitionParams& params);

TransitionModelFn GetTransitionModel(TransitionOp op);

}  // namespace kernels

#pragma once

#include <algorithm>
#include <cstdlib>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendTables.h"

// The reference integer formulas of the blend modes that work on each colour channel alone (all but Dissolve and
// the four HLS modes). d is the destination channel, s the source channel (0..255), a the alpha 1..254 of the
// partial form; Opaque is the alpha-255 form. Products are 32-bit signed, >> is an arithmetic shift and / truncates
// toward zero; the shifts by 7 and 8 stand in for divisions by 127.5 and 255, and every result stays in 0..255.
// The span kernels reproduce these.
namespace blend_formula {

// Source scaled by alpha.
inline int ScaledSource(int s, int a) { return (s * a) >> 8; }
// Source pulled toward 128 by alpha.
inline int PulledSource(int s, int a) { return 128 - (((128 - s) * a) >> 8); }
// Weights 256 - a and a.
inline int Lerp256(int d, int v, int a) { return (v * a + d * (256 - a)) >> 8; }
// Weights 255 - a and a, each product shifted on its own.
inline int Lerp255(int d, int v, int a) { return ((d * (255 - a)) >> 8) + ((v * a) >> 8); }

struct Normal {
  static int Opaque(int, int s) { return s; }
  static int WithAlpha(int d, int s, int a) { return Lerp256(d, s, a); }
};

struct Add {
  static int Opaque(int d, int s) { return std::min(d + s, 255); }
  static int WithAlpha(int d, int s, int a) { return std::min(d + ScaledSource(s, a), 255); }
};

struct Sub {
  static int Opaque(int d, int s) { return std::max(d - s, 0); }
  static int WithAlpha(int d, int s, int a) { return std::max(d - ScaledSource(s, a), 0); }
};

struct Multiply {
  static int Opaque(int d, int s) { return (d * s) >> 8; }
  static int WithAlpha(int d, int s, int a) { return (d * (255 - (((255 - s) * a) >> 8))) >> 8; }
};

struct Screen {
  static int Opaque(int d, int s) { return 255 - (((255 - d) * (255 - s)) >> 8); }
  static int WithAlpha(int d, int s, int a) { return 255 - (((255 - ScaledSource(s, a)) * (255 - d)) >> 8); }
};

struct Overlay {
  static int Opaque(int d, int s) { return d < 128 ? (d * s) >> 7 : 255 - (((255 - d) * (255 - s)) >> 7); }
  // The two branches pull the source toward 128 with opposite rounding, as the kernels do.
  static int WithAlpha(int d, int s, int a) {
    if (d < 128) {
      return (d * PulledSource(s, a)) >> 7;
    }
    return 255 - (((128 - (((s - 128) * a) >> 8)) * (255 - d)) >> 7);
  }
};

struct SoftLight {
  // 255 * (d / 255) ^ (j / 255): exponent 128 / s for a light source, 2 (255 - s) / 255 for a dark one.
  static int Opaque(int d, int s) {
    const int j = s >= 128 ? 32640 / s : 2 * (255 - s);
    return GetSoftLightPowerTable()[static_cast<std::size_t>(d)][static_cast<std::size_t>(j)];
  }
  static int WithAlpha(int d, int s, int a) { return Opaque(d, PulledSource(s, a)); }
};

struct HardLight {
  static int Opaque(int d, int s) { return s < 128 ? (d * s) >> 7 : 255 - (((255 - d) * (255 - s)) >> 7); }
  static int WithAlpha(int d, int s, int a) { return Opaque(d, PulledSource(s, a)); }
};

struct VividLight {
  static int Opaque(int d, int s) {
    if (s >= 128) {
      return d < 510 - 2 * s ? d * 255 / (510 - 2 * s) : 255;
    }
    return d > 255 - 2 * s ? (d + 2 * s - 255) * 255 / (2 * s) : 0;
  }
  static int WithAlpha(int d, int s, int a) { return Lerp256(d, Opaque(d, s), a); }
};

struct LinearLight {
  static int Opaque(int d, int s) { return std::clamp(d + 2 * s - 255, 0, 255); }
  static int WithAlpha(int d, int s, int a) { return Lerp256(d, Opaque(d, s), a); }
};

struct PinLight {
  static int Opaque(int d, int s) { return s >= 128 ? std::max(d, 2 * s - 255) : std::min(d, 2 * s); }
  static int WithAlpha(int d, int s, int a) { return Lerp256(d, Opaque(d, s), a); }
};

struct Dodge {
  static int Opaque(int d, int s) { return s == 255 ? 255 : std::min(d * 255 / (255 - s), 255); }
  static int WithAlpha(int d, int s, int a) { return Lerp255(d, Opaque(d, s), a); }
};

struct Dodge5 {
  static int Opaque(int d, int s) { return Dodge::Opaque(d, s); }
  static int WithAlpha(int d, int s, int a) { return Dodge::Opaque(d, ScaledSource(s, a)); }
};

struct LinearDodge {
  static int Opaque(int d, int s) { return std::min(d + s, 255); }
  static int WithAlpha(int d, int s, int a) { return Lerp255(d, Opaque(d, s), a); }
};

struct Burn {
  // The numerator is never positive, so the quotient rounds upward.
  static int Opaque(int d, int s) { return s == 0 ? 0 : std::max((d - 255) * 255 / s + 255, 0); }
  static int WithAlpha(int d, int s, int a) { return Lerp255(d, Opaque(d, s), a); }
};

struct Burn5 {
  static int Opaque(int d, int s) { return Burn::Opaque(d, s); }
  static int WithAlpha(int d, int s, int a) { return Burn::Opaque(d, 255 - (((255 - s) * a) >> 8)); }
};

struct LinearBurn {
  static int Opaque(int d, int s) { return std::max(d + s - 255, 0); }
  static int WithAlpha(int d, int s, int a) {
    return ((d * (255 - a)) >> 8) + (d + s < 255 ? 0 : ((d + s - 255) * a) >> 8);
  }
};

struct Darken {
  static int Opaque(int d, int s) { return std::min(d, s); }
  static int WithAlpha(int d, int s, int a) { return s < d ? d - (((d - s) * a) >> 8) : d; }
};

struct Lighten {
  static int Opaque(int d, int s) { return std::max(d, s); }
  // The product is negative: the arithmetic shift rounds it away from d.
  static int WithAlpha(int d, int s, int a) { return d < s ? d - (((d - s) * a) >> 8) : d; }
};

struct HardMix {
  static int Opaque(int d, int s) { return d + s >= 255 ? 255 : 0; }
  static int WithAlpha(int d, int s, int a) { return (d * (256 - a) + (d + s >= 255 ? 255 * a : 0)) >> 8; }
};

struct Difference {
  static int Opaque(int d, int s) { return std::abs(d - s); }
  static int WithAlpha(int d, int s, int a) {
    const int v = s < d ? (s * a) >> 8 : s + (((2 * d - s) * (255 - a)) >> 8);
    return std::abs(d - v);
  }
};

struct Difference5 {
  static int Opaque(int d, int s) { return std::abs(d - s); }
  static int WithAlpha(int d, int s, int a) { return std::abs(d - ScaledSource(s, a)); }
};

struct Exclusion {
  // Two 255 values give 2, not 0.
  static int Opaque(int d, int s) { return 128 - (((128 - d) * (128 - s)) >> 7); }
  static int WithAlpha(int d, int s, int a) { return 128 - (((128 - ScaledSource(s, a)) * (128 - d)) >> 7); }
};

}  // namespace blend_formula

// True for the modes whose formula works on each channel alone (every mode but Dissolve and the HLS modes).
inline bool IsChannelBlendMode(int mode) { return mode >= kBlendNormal && mode <= kBlendExclusion; }

// Calls visit with the formula object of a channel mode; IsChannelBlendMode(mode) must hold (any other mode visits
// Normal).
template <typename Visitor>
decltype(auto) VisitChannelFormula(int mode, Visitor&& visit) {
  switch (mode) {
    case kBlendAdd:
      return visit(blend_formula::Add{});
    case kBlendSub:
      return visit(blend_formula::Sub{});
    case kBlendMultiply:
      return visit(blend_formula::Multiply{});
    case kBlendScreen:
      return visit(blend_formula::Screen{});
    case kBlendOverlay:
      return visit(blend_formula::Overlay{});
    case kBlendSoftLight:
      return visit(blend_formula::SoftLight{});
    case kBlendHardLight:
      return visit(blend_formula::HardLight{});
    case kBlendVividLight:
      return visit(blend_formula::VividLight{});
    case kBlendLinearLight:
      return visit(blend_formula::LinearLight{});
    case kBlendPinLight:
      return visit(blend_formula::PinLight{});
    case kBlendDodge:
      return visit(blend_formula::Dodge{});
    case kBlendDodge5:
      return visit(blend_formula::Dodge5{});
    case kBlendLinearDodge:
      return visit(blend_formula::LinearDodge{});
    case kBlendBurn:
      return visit(blend_formula::Burn{});
    case kBlendBurn5:
      return visit(blend_formula::Burn5{});
    case kBlendLinearBurn:
      return visit(blend_formula::LinearBurn{});
    case kBlendDarken:
      return visit(blend_formula::Darken{});
    case kBlendLighten:
      return visit(blend_formula::Lighten{});
    case kBlendHardMix:
      return visit(blend_formula::HardMix{});
    case kBlendDifference:
      return visit(blend_formula::Difference{});
    case kBlendDifference5:
      return visit(blend_formula::Difference5{});
    case kBlendExclusion:
      return visit(blend_formula::Exclusion{});
    default:
      return visit(blend_formula::Normal{});
  }
}

// The formulas by mode id; IsChannelBlendMode(mode) must hold.
inline int BlendChannelOpaque(int mode, int d, int s) {
  return VisitChannelFormula(mode, [&](auto formula) { return decltype(formula)::Opaque(d, s); });
}
inline int BlendChannelWithAlpha(int mode, int d, int s, int a) {
  return VisitChannelFormula(mode, [&](auto formula) { return decltype(formula)::WithAlpha(d, s, a); });
}

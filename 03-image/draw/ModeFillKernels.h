#pragma once

#include <cstdint>
#include <string_view>

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct QuadDrawParams;

// The colour fill kernel members of each blend mode that has them, for the fill entry points to pick from.

struct RectFillMember {
  std::string_view name;
  void (*fill)(const CRect& rect, const CRect* clip, CPixelBuffer& dst, std::uint32_t colour) = nullptr;
};

struct QuadFillMember {
  std::string_view name;
  void (*fill)(const QuadDrawParams& params, std::uint32_t colour) = nullptr;
};

// Opaque members and members weighted by the colour's alpha.
struct ModeFillKernels {
  RectFillMember rectOpaque;
  RectFillMember rectAlpha;
  QuadFillMember quadOpaque;
  QuadFillMember quadAlpha;
};

// Normal, Add, Sub, Multiply, Screen, Overlay, Darken, Lighten (mode ids); null for the other modes.
const ModeFillKernels* FindModeFillKernels(int mode);
// Source-over onto a layer: LayerFillRect, LayerFillRectAlpha, FillQuad, LayerFillQuadAlpha.
const ModeFillKernels& GetLayerFillKernels();

// Run one member, recording the choice (with the colour's alpha) for the trace.
void RunRectFillMember(std::string_view handler, const RectFillMember& member, const CRect& rect, const CRect* clip,
                       CPixelBuffer& dst, std::uint32_t colour, int alpha);
void RunQuadFillMember(std::string_view handler, const QuadFillMember& member, const QuadDrawParams& params,
                       std::uint32_t colour, int alpha);

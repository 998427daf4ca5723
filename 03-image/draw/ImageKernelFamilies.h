#pragma once

#include <cstdint>
#include <string_view>

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct TexturedQuadDrawParams;

// The span and quad kernel members of each blend mode, grouped by geometry, so that the drawing entry points pick a
// member by one rule and call it through one table. A null Half member means the family has none (opacity 128 then
// takes the Opacity member).

enum class KernelMember { kPlain, kOpacity, kHalf, kAlpha, kAlphaOpacity };

// The member rule of every image draw: without source alpha 255 -> plain, 128 -> Half (where allowed and present),
// else Opacity; with source alpha 255 -> Alpha, else AlphaOpacity.
KernelMember ChooseKernelMember(bool sourceHasAlpha, int opacity, bool halfAllowed);

using BlitKernel = void (*)(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                            const CRect* clip);
using BlitOpacityKernel = void (*)(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                                   int opacity, const CRect* clip);
using StretchKernel = void (*)(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                               const CRect* clip);
using StretchOpacityKernel = void (*)(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                      const CRect* srcRect, int opacity, const CRect* clip);
using QuadKernel = void (*)(const TexturedQuadDrawParams& params);
using QuadOpacityKernel = void (*)(const TexturedQuadDrawParams& params, int opacity);

template <class Plain, class WithOpacity>
struct KernelFamily {
  // Indexed by KernelMember.
  std::string_view names[5];
  Plain plain = nullptr;
  WithOpacity opacity = nullptr;
  Plain half = nullptr;
  Plain alpha = nullptr;
  WithOpacity alphaOpacity = nullptr;

  std::string_view Name(KernelMember member) const { return names[static_cast<int>(member)]; }
};

// The transition kernels: a first picture drawn 1:1 at (x, y) with a second picture (cross-fade) or a rule mask
// placed at (x + offsetX, y + offsetY).
using CrossFadeKernel = void (*)(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                                 const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY,
                                 double progress);
using CrossFadeOpacityKernel = void (*)(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                                        const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY,
                                        int opacity, double progress);
using MaskedKernel = void (*)(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                              const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY, int softness,
                              bool invert, double progress);
using MaskedOpacityKernel = void (*)(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                                     const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY,
                                     int softness, int opacity, bool invert, double progress);

using BlitFamily = KernelFamily<BlitKernel, BlitOpacityKernel>;
using CrossFadeFamily = KernelFamily<CrossFadeKernel, CrossFadeOpacityKernel>;
using MaskedFamily = KernelFamily<MaskedKernel, MaskedOpacityKernel>;
using StretchFamily = KernelFamily<StretchKernel, StretchOpacityKernel>;
using QuadFamily = KernelFamily<QuadKernel, QuadOpacityKernel>;

// The families of one mode: unscaled, nearest stretch and nearest quad.
struct ModeKernelFamilies {
  BlitFamily blit;
  StretchFamily stretch;
  QuadFamily quad;
};

// Normal, Add, Sub, Multiply, Screen, Overlay, HardLight, Darken, Lighten (mode ids); null for other modes.
const ModeKernelFamilies* GetModeKernelFamilies(int mode);
// Source-over onto a layer (draw kinds 3 and 4).
const ModeKernelFamilies& GetLayerKernelFamilies();
// The filtered families of Normal and Add: unscaled members for whole-pixel positions (no Half), bilinear stretch
// and bilinear quad; null for other modes.
const ModeKernelFamilies* GetSmoothKernelFamilies(int mode);

// CrossFadeBlit... and MaskedBlit... (no Half members).
const CrossFadeFamily& GetCrossFadeFamily();
const MaskedFamily& GetMaskedFamily();

// Runs one member, recording the choice for the trace under handler and geometry. The opacity is passed to the
// members that take one.
void RunBlitMember(const BlitFamily& family, KernelMember member, std::string_view handler, const CPixelBuffer& src,
                   const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity, const CRect* clip);
void RunStretchMember(const StretchFamily& family, KernelMember member, std::string_view handler,
                      std::string_view geometry, CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                      const CRect* srcRect, int opacity, const CRect* clip);
void RunQuadMember(const QuadFamily& family, KernelMember member, std::string_view handler, std::string_view geometry,
                   const TexturedQuadDrawParams& params, int opacity);
void RunCrossFadeMember(const CrossFadeFamily& family, KernelMember member, std::string_view handler, CPixelBuffer& dst,
                        int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                        const CPixelBuffer& second, int offsetX, int offsetY, int opacity, double progress);
void RunMaskedMember(const MaskedFamily& family, KernelMember member, std::string_view handler, CPixelBuffer& dst,
                     int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                     const CPixelBuffer& mask, int offsetX, int offsetY, int softness, int opacity, bool invert,
                     double progress);

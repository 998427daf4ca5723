#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "02-base/math/CRect.h"
#include "02-base/system/CpuInfo.h"
#include "03-image/kernels/ops/TransitionOps.h"

class CPixelBuffer;

// The transition kernels, drawn 1:1 like BlitCopy (NormalKernels.h). The second image, or the grey rule image
// (the mask, of which only the blue byte is read), lies unscaled with its top-left pixel at (x + offsetX,
// y + offsetY); only destination pixels where it meets the clipped source block are drawn. The progress p runs from
// 0 to 1 (values outside are held to it); o is the opacity (0..255).
//
// Cross-fades mix the first image a with the second b by l = trunc(p × 255): CrossFadeBlit writes a where the
// colours are equal, else the colour (a × (256 − l) + b × l) >> 8 (plain: the destination alpha kept; MMX: a's
// alpha). The opacity members mix in the destination too; the Alpha members (either image with its alpha flag)
// weigh each image by its own alpha; see TransitionOps.h for every rule.
//
// Rule masks draw the source where the progress has not yet passed the mask value v (255 − v with invert):
// K = 65536 / softness, F = trunc((softness + 256) × p × K − 65536), a = (v × K − F) >> 8: a >= 255 shows the pixel
// fully, a <= 0 not at all, between blends by a. A softness below 1 counts as 1.

void CrossFadeBlit(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                   const CPixelBuffer& second, int offsetX, int offsetY, double progress);
void CrossFadeBlitOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                          const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, int opacity,
                          double progress);
void CrossFadeBlitAlpha(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                        const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, double progress);
void CrossFadeBlitAlphaOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                               const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, int opacity,
                               double progress);

void MaskedBlit(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                const CPixelBuffer& mask, int offsetX, int offsetY, int softness, bool invert, double progress);
void MaskedBlitOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                       const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY, int softness, int opacity,
                       bool invert, double progress);
void MaskedBlitAlpha(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                     const CPixelBuffer& mask, int offsetX, int offsetY, int softness, bool invert, double progress);
void MaskedBlitAlphaOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                            const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY, int softness,
                            int opacity, bool invert, double progress);

namespace kernels {

// One member: its operation per path (plain, MMX, SSE), or none.
struct TransitionKernelInfo {
  const char* name;
  bool mask;     // rule mask, else cross-fade
  bool opacity;  // takes the opacity argument, else 255
  TransitionOp paths[3];
};

struct TransitionKernelArgs {
  CPixelBuffer* dst = nullptr;
  int x = 0;
  int y = 0;
  const CPixelBuffer* src = nullptr;
  const CRect* srcRect = nullptr;
  const CRect* clip = nullptr;
  const CPixelBuffer* second = nullptr;  // the second image or the mask
  int offsetX = 0;
  int offsetY = 0;
  int softness = 1;
  int opacity = 255;
  bool invert = false;
  double progress = 0.0;
};

// The rule-mask weight of a mask value: a held to 0..255 (0 not drawn, 255 fully shown).
struct MaskThreshold {
  std::int64_t k = 0;
  std::int64_t f = 0;
  bool invert = false;
  int WeightOf(int blue) const;
};
MaskThreshold GetMaskThreshold(int softness, double progress, bool invert);

bool HasPath(const TransitionKernelInfo& kernel, KernelPath path);
void RunTransitionKernel(const TransitionKernelInfo& kernel, const TransitionKernelArgs& args);
void RunTransitionKernel(const TransitionKernelInfo& kernel, KernelPath path, const TransitionKernelArgs& args);

std::span<const TransitionKernelInfo* const> GetTransitionKernels();
const TransitionKernelInfo* FindTransitionKernel(std::string_view name);

}  // namespace kernels

/*
 * Draws a source image together with a second image, either cross-fading the two or using the
 * second as a mask whose blue channel sets a weight per pixel. The public functions pack their
 * arguments into one record and call RunTransitionKernel, which picks a path, derives the
 * parameters from progress and opacity, and walks the rows where destination, source and second
 * image overlap. Each row goes to a SIMD function if there is one, otherwise to the scalar model
 * pixel by pixel. For masks, weights are first computed in chunks and passed in place of the
 * second image's pixels.
 */
#include "03-image/kernels/TransitionKernels.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelDispatch.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace {

using kernels::TransitionKernelArgs;
using kernels::TransitionKernelInfo;
using Op = kernels::TransitionOp;
constexpr Op kNo = Op::kNone;

// Paths: plain, MMX, SSE.
constexpr TransitionKernelInfo kCrossFadeBlit{
    "CrossFadeBlit", false, false, {Op::kCrossFadePlain, Op::kCrossFadeMmx, kNo}};
// With just a plain op, HasPath is false for MMX and SSE, and asking for either path explicitly
// draws nothing.
constexpr TransitionKernelInfo kCrossFadeBlitOpacity{
    "CrossFadeBlitOpacity", false, true, {Op::kCrossFadeOpacityPlain, kNo, kNo}};
constexpr TransitionKernelInfo kCrossFadeBlitAlpha{
    "CrossFadeBlitAlpha", false, false, {Op::kCrossFadeAlphaPlain, Op::kCrossFadeAlphaMmx, kNo}};
constexpr TransitionKernelInfo kCrossFadeBlitAlphaOpacity{
    "CrossFadeBlitAlphaOpacity", false, true, {Op::kCrossFadeAlphaOpacityPlain, kNo, kNo}};
// From here on the first flag, mask, is true, so the op receives computed weights instead of the
// second image's pixels.
constexpr TransitionKernelInfo kMaskedBlit{"MaskedBlit", true, false, {Op::kMaskedPlain, Op::kMaskedMmx, kNo}};
constexpr TransitionKernelInfo kMaskedBlitOpacity{
    "MaskedBlitOpacity", true, true, {Op::kMaskedOpacityPlain, Op::kMaskedOpacityMmx, kNo}};
constexpr TransitionKernelInfo kMaskedBlitAlpha{
    "MaskedBlitAlpha", true, false, {Op::kMaskedAlphaPlain, Op::kMaskedAlphaMmx, kNo}};
constexpr TransitionKernelInfo kMaskedBlitAlphaOpacity{
    "MaskedBlitAlphaOpacity", true, true, {Op::kMaskedAlphaOpacityPlain, Op::kMaskedAlphaOpacityMmx, kNo}};

// FindTransitionKernel searches this list, so a kernel missing here cannot be found by name.
constexpr const TransitionKernelInfo* kTransitionKernelsMembers[] = {
    &kCrossFadeBlit, &kCrossFadeBlitOpacity, &kCrossFadeBlitAlpha, &kCrossFadeBlitAlphaOpacity,
    &kMaskedBlit,    &kMaskedBlitOpacity,    &kMaskedBlitAlpha,    &kMaskedBlitAlphaOpacity,
};

// Mask weights are made per chunk of this many pixels.
constexpr int kTransitionKernelsChunk = 256;

// 1/255 as the cross-fade weights use it.
constexpr double kOneIn255 = 0.00392156862745098;

// The order of the test matters: NaN fails p >= 0.0 and so takes the 0.0 branch, whereas
// std::min(p, 1.0) would let it through.
double HeldProgress(double p) { return p >= 0.0 ? std::min(p, 1.0) : 0.0; }  // NaN counts as 0

// Drops the fraction toward zero, so −1.5 becomes −1. The clamp does not stop NaN, so the caller
// must exclude it first, as GetMaskThreshold does through HeldProgress.
int Truncate(double v) {
  // Held to the int range before the conversion, so that no value can overflow it.
  const double limit = static_cast<double>(std::numeric_limits<int>::max());
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// runFn(destination, source, second or mask, count) for each row of the block the three images share.
template <class RunFn>
void ForEachTransitionRow(const TransitionKernelArgs& args, RunFn runFn) {
  CRect dstRect;
  CRect srcRect;
  // The first clip finds where the source lands in the destination; its result then bounds the
  // second image.
  if (!ClipBlitRects(*args.dst, args.clip, args.x, args.y, *args.src, args.srcRect, dstRect, srcRect)) {
    return;
  }
  // The second image's origin is its offset from the draw position, in destination coordinates.
  // The sum is made in 64 bits because two ints can overflow.
  const std::int64_t bx64 = std::int64_t{args.x} + args.offsetX;
  const std::int64_t by64 = std::int64_t{args.y} + args.offsetY;
  if (bx64 < std::numeric_limits<int>::min() || bx64 > std::numeric_limits<int>::max() ||
      by64 < std::numeric_limits<int>::min() || by64 > std::numeric_limits<int>::max()) {
    return;
  }
  const int bx = static_cast<int>(bx64);
  const int by = static_cast<int>(by64);
  CRect secondDst;
  CRect secondRect;
  if (!ClipBlitRects(*args.dst, &dstRect, bx, by, *args.second, nullptr, secondDst, secondRect)) {
    return;
  }
  // The source is clipped again to the overlap, so that srcRect moves along with dstRect. For
  // example, with x = 10, a source 50 wide, offsetX = 20 and a second image 100 wide, the first
  // clip gives columns 10 to 60, the second 30 to 60, and this one starts the source at column 20.
  if (!ClipBlitRects(*args.dst, &secondDst, args.x, args.y, *args.src, args.srcRect, dstRect, srcRect)) {
    return;
  }
  const BlitPointers p = GetBlitPointers(dstRect, srcRect, *args.dst, *args.src);
  const int width = dstRect.right - dstRect.left;
  std::uint32_t* d = p.dstPixel;
  const std::uint32_t* s = p.srcPixel;
  for (int row = dstRect.top; row < dstRect.bottom; ++row) {
    // dstRect now lies inside the second image's area, so row - by and dstRect.left - bx are valid
    // indexes into it.
    runFn(d, s, args.second->Row(row - by) + (dstRect.left - bx), width);
    // The skips count pixels, not bytes, and lead from the end of one row's block to the start of
    // the next.
    d += width + p.dstSkip;
    s += width + p.srcSkip;
  }
}

// Turns progress and opacity into the integer weights that the ops read.
kernels::TransitionParams TransitionParamsFor(const TransitionKernelInfo& kernel, const TransitionKernelArgs& args) {
  kernels::TransitionParams params;
  const double p = HeldProgress(args.progress);
  // A kernel without the opacity flag ignores args.opacity and uses 255.
  const int o = kernel.opacity ? std::clamp(args.opacity, 0, 255) : 255;
  params.opacity = o;
  params.l = static_cast<int>(p * 255);
  // Both weights are truncated, so they need not add up to the opacity: with o = 255 and p = 0.5
  // each is 127, 254 together.
  params.wB = static_cast<int>(o * p * 255 * kOneIn255);
  params.wA = static_cast<int>(o * (255 - p * 255) * kOneIn255);
  params.alphaA = args.src->HasAlpha();
  params.alphaB = args.second->HasAlpha();
  return params;
}

}  // namespace

namespace kernels {

// Maps a mask's blue value to a weight from 0 to 255 along a ramp. With softness 64 and progress
// 0.5, k is 1024 and f is 98304, so blue 96 gives 0, blue 128 gives 128, and blue 160 gives 256,
// held to 255. With invert, blue 160 counts as 95 and gives 0.
int MaskThreshold::WeightOf(int blue) const {
  const int v = invert ? 255 - blue : blue;
  const std::int64_t a = (v * k - f) >> 8;
  return a <= 0 ? 0 : a >= 255 ? 255 : static_cast<int>(a);
}

// Computes the ramp once per draw, so that WeightOf needs only integer steps for each pixel.
MaskThreshold GetMaskThreshold(int softness, double progress, bool invert) {
  // A softness of 0 would divide by zero: it counts as 1, as does anything below.
  const int s = std::max(softness, 1);
  MaskThreshold t;
  // k is the ramp's slope, so a smaller softness gives a harder edge. A softness above 65536 makes
  // k 0 and f −65536, which gives each pixel the full weight.
  t.k = 65536 / s;
  // Weights fall as progress grows. At progress 0, f is −65536 and even blue 0 reaches 256, held
  // to 255; at progress 1 with softness 64, f is 262144 and blue 255 gives −4, held to 0.
  t.f = Truncate((static_cast<double>(s) + 256.0) * HeldProgress(progress) * static_cast<double>(t.k) - 65536.0);
  t.invert = invert;
  return t;
}

bool HasPath(const TransitionKernelInfo& kernel, KernelPath path) {
  return kernel.paths[static_cast<int>(path)] != TransitionOp::kNone;
}

// Tells ChooseKernelPath which SIMD ops the kernel has, then runs the overload below with its
// choice.
void RunTransitionKernel(const TransitionKernelInfo& kernel, const TransitionKernelArgs& args) {
  RunTransitionKernel(kernel, ChooseKernelPath(HasPath(kernel, KernelPath::kMmx), HasPath(kernel, KernelPath::kSse)),
                      args);
}

// Runs one given path. It draws nothing if the kernel has no op there, or if an image or its
// pixels are null.
void RunTransitionKernel(const TransitionKernelInfo& kernel, KernelPath path, const TransitionKernelArgs& args) {
  const TransitionOp op = kernel.paths[static_cast<int>(path)];
  if (op == TransitionOp::kNone || args.dst == nullptr || args.src == nullptr || args.second == nullptr ||
      args.dst->GetPixels() == nullptr || args.src->GetPixels() == nullptr || args.second->GetPixels() == nullptr) {
    return;
  }
  const TransitionParams params = TransitionParamsFor(kernel, args);
  const SimdKernelSet* set = GetActiveSimdSet();
  // No active SIMD set, or an empty slot for this op, means the scalar model does the work.
  const TransitionFn fast = set != nullptr ? set->transitions[static_cast<int>(op)] : nullptr;
  const TransitionModelFn model = GetTransitionModel(op);
  auto run = [&](std::uint32_t* d, const std::uint32_t* a, const std::uint32_t* b, int n) {
    if (fast != nullptr) {
      fast(d, a, b, n, params);
      return;
    }
    for (int i = 0; i < n; ++i) {
      d[i] = model(d[i], a[i], b[i], params);
    }
  };
  if (!kernel.mask) {
    ForEachTransitionRow(args, run);
    return;
  }
  // Needed only for masks, which is why cross-fades can pass any softness.
  const MaskThreshold threshold = GetMaskThreshold(args.softness, args.progress, args.invert);
  std::uint32_t weights[kTransitionKernelsChunk];
  ForEachTransitionRow(args, [&](std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* mask, int n) {
    // The weights live in a fixed stack array, so a row of 600 pixels is drawn as 256, 256 and 88.
    for (int c0 = 0; c0 < n; c0 += kTransitionKernelsChunk) {
      const int count = std::min(kTransitionKernelsChunk, n - c0);
      for (int i = 0; i < count; ++i) {
        weights[i] = static_cast<std::uint32_t>(threshold.WeightOf(static_cast<int>(mask[c0 + i] & 0xFFu)));
      }
      // weights restarts at 0 for each chunk, while the destination and source advance by c0.
      run(d + c0, s + c0, weights, count);
    }
  });
}

std::span<const TransitionKernelInfo* const> GetTransitionKernels() { return kTransitionKernelsMembers; }

// Compares the whole name exactly and returns null when no kernel matches, so the caller must
// check the result.
const TransitionKernelInfo* FindTransitionKernel(std::string_view name) {
  for (const TransitionKernelInfo* kernel : kTransitionKernelsMembers) {
    if (name == kernel->name) {
      return kernel;
    }
  }
  return nullptr;
}

}  // namespace kernels

namespace {

// Both families through one argument record; the cross-fades pass no softness and no invert.
void RunTransition(const TransitionKernelInfo& kernel, CPixelBuffer& dst, int x, int y, const CPixelBuffer& src,
                   const CRect* srcRect, const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY,
                   int softness, int opacity, bool invert, double progress) {
  // The record holds the addresses of the caller's images and rectangles, which need to live only
  // until the call returns.
  TransitionKernelArgs args;
  args.dst = &dst;
  args.x = x;
  args.y = y;
  args.src = &src;
  args.srcRect = srcRect;
  args.clip = clip;
  args.second = &second;
  args.offsetX = offsetX;
  args.offsetY = offsetY;
  args.softness = softness;
  args.opacity = opacity;
  args.invert = invert;
  args.progress = progress;
  kernels::RunTransitionKernel(kernel, args);
}

}  // namespace

// The second image is placed at (x + offsetX, y + offsetY), and only the area it shares with the
// source is drawn.
void CrossFadeBlit(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                   const CPixelBuffer& second, int offsetX, int offsetY, double progress) {
  RunTransition(kCrossFadeBlit, dst, x, y, src, srcRect, clip, second, offsetX, offsetY, 1, 255, false, progress);
}

void CrossFadeBlitOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                          const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, int opacity,
                          double progress) {
  RunTransition(kCrossFadeBlitOpacity, dst, x, y, src, srcRect, clip, second, offsetX, offsetY, 1, opacity, false,
                progress);
}

void CrossFadeBlitAlpha(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                        const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, double progress) {
  RunTransition(kCrossFadeBlitAlpha, dst, x, y, src, srcRect, clip, second, offsetX, offsetY, 1, 255, false, progress);
}

void CrossFadeBlitAlphaOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                               const CRect* clip, const CPixelBuffer& second, int offsetX, int offsetY, int opacity,
                               double progress) {
  RunTransition(kCrossFadeBlitAlphaOpacity, dst, x, y, src, srcRect, clip, second, offsetX, offsetY, 1, opacity, false,
                progress);
}

// The mask takes the slot of the second image, so pixels outside the mask's area are left
// unchanged.
void MaskedBlit(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                const CPixelBuffer& mask, int offsetX, int offsetY, int softness, bool invert, double progress) {
  RunTransition(kMaskedBlit, dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, 255, invert, progress);
}

void MaskedBlitOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                       const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY, int softness, int opacity,
                       bool invert, double progress) {
  RunTransition(kMaskedBlitOpacity, dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, opacity, invert,
                progress);
}

void MaskedBlitAlpha(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, const CRect* clip,
                     const CPixelBuffer& mask, int offsetX, int offsetY, int softness, bool invert, double progress) {
  RunTransition(kMaskedBlitAlpha, dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, 255, invert,
                progress);
}

void MaskedBlitAlphaOpacity(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect,
                            const CRect* clip, const CPixelBuffer& mask, int offsetX, int offsetY, int softness,
                            int opacity, bool invert, double progress) {
  RunTransition(kMaskedBlitAlphaOpacity, dst, x, y, src, srcRect, clip, mask, offsetX, offsetY, softness, opacity,
                invert, progress);
}

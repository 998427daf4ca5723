#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KernelTestSupport.h"

// Every span kernel member on every path it has: the SIMD implementations give exactly the scalar model's pixels,
// over seeded random buffers and the geometry cases that matter (narrow and odd widths, odd heights, overhanging
// and missing clips and source rectangles, buffers that end on a page boundary: the sanitizer build guards their
// ends).
namespace {

using kernel_test::ImplementationScope;
using kernels::Geometry;
using kernels::SpanKernelArgs;
using kernels::SpanKernelInfo;

constexpr int kWidths[] = {1, 2, 3, 7, 8, 9, 64};
constexpr int kOddHeights[] = {1, 3, 5};

struct SpanCase {
  std::string name;
  CPixelBuffer src;
  CPixelBuffer dst;
  bool hasSrcRect = false;
  CRect srcRect;
  bool hasClip = false;
  CRect clip;
  int x = 0;
  int y = 0;
  CRectF dstRectF;
};

std::vector<SpanCase> TranslationCases(std::mt19937& random) {
  std::vector<SpanCase> cases;
  int variant = 0;
  for (const int w : kWidths) {
    for (const int h : kOddHeights) {
      SpanCase c;
      c.name = "translation " + std::to_string(w) + "x" + std::to_string(h) + " variant " + std::to_string(variant);
      c.src = kernel_test::RandomBuffer(w, h, random);
      c.dst = kernel_test::RandomBuffer(w + 5, h + 2, random);
      c.x = 2;
      c.y = 1;
      switch (variant++ % 6) {
        case 1:  // hangs over the top-left corner
          c.x = -1;
          c.y = -1;
          break;
        case 2:  // a part of the source
          c.hasSrcRect = true;
          c.srcRect = CRect{w > 1 ? 1 : 0, 0, w, h};
          break;
        case 3:  // a clip inside
          c.hasClip = true;
          c.clip = CRect{3, 1, 3 + (w + 1) / 2, 2};
          break;
        case 4:  // a clip that misses
          c.hasClip = true;
          c.clip = CRect{100, 100, 110, 110};
          break;
        case 5:  // a source rectangle outside the source
          c.hasSrcRect = true;
          c.srcRect = CRect{w + 1, 0, w + 5, h};
          break;
        default:
          break;
      }
      cases.push_back(std::move(c));
    }
  }
  // Buffers of exactly one page, written up to their last pixel.
  for (const int w : {1024, 64}) {
    SpanCase c;
    c.name = "page " + std::to_string(w);
    c.src = kernel_test::RandomBuffer(w, 1024 / w, random);
    c.dst = kernel_test::RandomBuffer(w, 1024 / w, random);
    c.x = w == 64 ? 3 : 1;
    c.y = w == 64 ? 2 : 0;
    cases.push_back(std::move(c));
  }
  return cases;
}

std::vector<SpanCase> StretchCases(std::mt19937& random) {
  std::vector<SpanCase> cases;
  int variant = 0;
  for (const int dw : kWidths) {
    for (const int sw : kWidths) {
      const int sh = kOddHeights[variant % 3];
      const int dh = kOddHeights[(variant / 3) % 3] * 2 + 1;
      SpanCase c;
      c.name = "stretch " + std::to_string(sw) + "x" + std::to_string(sh) + " to " + std::to_string(dw) + "x" +
               std::to_string(dh) + " variant " + std::to_string(variant);
      c.src = kernel_test::RandomBuffer(sw, sh, random);
      c.dst = kernel_test::RandomBuffer(70, 13, random);
      const double offsets[][2] = {{0.0, 0.0}, {0.25, 0.75}, {-0.5, -1.5}, {55.5, 3.0}};
      const double* o = offsets[variant % 4];
      c.dstRectF = CRectF{o[0], o[1], o[0] + dw, o[1] + dh};
      switch ((variant / 4) % 5) {
        case 1:  // inside the source
          c.hasSrcRect = true;
          c.srcRect = CRect{sw > 2 ? 1 : 0, sh > 2 ? 1 : 0, sw > 2 ? sw - 1 : sw, sh > 2 ? sh - 1 : sh};
          break;
        case 2:  // over the source's left and top edges
          c.hasSrcRect = true;
          c.srcRect = CRect{-2, -1, sw, sh};
          break;
        case 3:  // ending on the source's right edge
          c.hasSrcRect = true;
          c.srcRect = CRect{sw > 1 ? 1 : 0, 0, sw, sh};
          break;
        case 4:  // outside the source
          c.hasSrcRect = true;
          c.srcRect = CRect{sw, 0, sw + 3, sh};
          break;
        default:
          break;
      }
      if (variant % 3 == 1) {
        c.hasClip = true;
        c.clip = CRect{1, 1, 60, 9};
      } else if (variant % 7 == 6) {  // a clip that misses
        c.hasClip = true;
        c.clip = CRect{-10, -10, 0, 20};
      }
      ++variant;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

SpanKernelArgs ArgsFor(const SpanCase& c, CPixelBuffer& dst, int opacity, const SpanKernelInfo& kernel) {
  SpanKernelArgs a;
  a.dst = &dst;
  a.src = &c.src;
  a.srcRect = c.hasSrcRect ? &c.srcRect : nullptr;
  a.clip = c.hasClip ? &c.clip : nullptr;
  a.x = c.x;
  a.y = c.y;
  a.dstRectF = kernel.geometry == Geometry::kTranslation ? nullptr : &c.dstRectF;
  a.opacity = opacity;
  return a;
}

TEST(SpanKernelDifferentialTest, SimdEqualsModelForEveryMemberPathAndCase) {
  const std::vector<KernelImplementation> simd = kernel_test::SimdImplementations();
  if (simd.empty()) {
    GTEST_SKIP() << "this build runs the scalar models only";
  }
  std::mt19937 random(11);
  const std::vector<SpanCase> translation = TranslationCases(random);
  const std::vector<SpanCase> stretch = StretchCases(random);
  int runs = 0;
  int drawn = 0;
  for (const SpanKernelInfo* kernel : kernels::GetSpanKernels()) {
    const std::vector<SpanCase>& cases = kernel->geometry == Geometry::kTranslation ? translation : stretch;
    std::vector<int> opacities{255};
    if (kernel->opacity == kernels::OpacityUse::kTaken) {
      opacities.assign(std::begin(kernel_test::kOpacities), std::end(kernel_test::kOpacities));
    }
    for (const KernelPath path : kernel_test::kPaths) {
      if (!kernels::HasPath(kernel->paths, path)) {
        continue;
      }
      int failures = 0;
      for (const SpanCase& c : cases) {
        for (const int opacity : opacities) {
          CPixelBuffer want = kernel_test::CopyOf(c.dst);
          {
            ImplementationScope scalar(KernelImplementation::kScalar);
            kernels::RunSpanKernel(*kernel, path, ArgsFor(c, want, opacity, *kernel));
          }
          ++runs;
          drawn += kernel_test::FirstDifference(want, c.dst) >= 0 ? 1 : 0;
          for (const KernelImplementation impl : simd) {
            CPixelBuffer got = kernel_test::CopyOf(c.dst);
            ImplementationScope scope(impl);
            kernels::RunSpanKernel(*kernel, path, ArgsFor(c, got, opacity, *kernel));
            const long at = kernel_test::FirstDifference(got, want);
            if (at >= 0 && failures++ < 3) {
              ADD_FAILURE() << kernel->name << " " << kernel_test::PathName(path) << " "
                            << GetKernelImplementationName(impl) << " " << c.name << " opacity " << opacity
                            << ": pixel " << at << " is " << kernel_test::Hex(got.GetPixels()[at]) << ", model "
                            << kernel_test::Hex(want.GetPixels()[at]);
            }
          }
        }
      }
    }
  }
  // The cases are meant to draw: only the missing clips and source rectangles leave the destination alone.
  EXPECT_GT(drawn, runs / 2) << runs;
}

}  // namespace

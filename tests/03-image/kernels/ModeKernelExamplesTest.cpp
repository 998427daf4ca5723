#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "KernelTestSupport.h"

// Worked pixels of the Darken, Lighten, HardLight, Overlay, Screen and Sub span members, path by path. The
// differential tests show that every implementation gives the model's pixels; these show that the models give
// the stated ones.
namespace {

using kernel_test::Argb;
using kernel_test::BlitPixel;
using kernel_test::Grey;
using kernel_test::Hex;

using enum KernelPath;

struct Example {
  const char* name;
  KernelPath path;
  std::uint32_t d;
  std::uint32_t s;
  int opacity;
  std::uint32_t want;
};

const Example kExamples[] = {
    // Darken and Lighten: equal colours stay; the SIMD paths take the smaller alpha.
    {"BlitDarken", kPlain, Argb(200, 10, 20, 30), Argb(50, 10, 20, 30), 255, Argb(200, 10, 20, 30)},
    {"BlitDarken", kMmx, Argb(200, 10, 20, 30), Argb(50, 10, 20, 30), 255, Argb(50, 10, 20, 30)},
    {"BlitDarken", kSse, Argb(200, 10, 20, 30), Argb(50, 10, 20, 30), 255, Argb(50, 10, 20, 30)},
    {"BlitLighten", kPlain, Argb(9, 10, 200, 30), Argb(50, 40, 20, 30), 255, Argb(9, 40, 200, 30)},
    // The weighted rule: d − floor((d − s + 1) × w / 256) on the mode's side.
    {"BlitLightenOpacity", kPlain, Grey(7, 1), Grey(9, 128), 128, Grey(7, 64)},
    {"BlitDarkenOpacity", kPlain, Grey(7, 255), Grey(9, 0), 254, Grey(7, 1)},
    {"BlitDarkenOpacity", kPlain, Grey(7, 200), Grey(9, 100), 128, Grey(7, 150)},
    {"BlitDarkenOpacity", kSse, Grey(7, 200), Grey(9, 100), 128, Grey(7, 150)},
    {"BlitDarkenOpacity", kPlain, Grey(7, 200), Grey(9, 100), 129, Grey(7, 150)},
    {"BlitDarkenOpacity", kSse, Grey(7, 200), Grey(9, 100), 129, Grey(7, 149)},
    {"BlitDarkenOpacity", kSse, Grey(7, 100), Grey(9, 200), 129, Grey(7, 100)},
    {"BlitLightenAlpha", kMmx, Grey(10, 50), Grey(255, 100), 255, Grey(255, 100)},
    {"BlitLightenAlpha", kSse, Grey(10, 50), Grey(255, 100), 255, Grey(255, 100)},
    {"BlitLightenAlpha", kPlain, Grey(10, 50), Grey(255, 100), 255, Grey(10, 100)},
    {"BlitDarkenAlpha", kPlain, Grey(10, 50), Grey(0, 0), 255, Grey(10, 50)},
    {"BlitDarkenAlpha", kMmx, Grey(10, 50), Grey(0, 0), 255, Grey(10, 50)},
    {"BlitLightenAlphaOpacity", kPlain, Grey(10, 50), Grey(0, 255), 200, Grey(10, 50)},
    {"BlitLightenAlphaOpacity", kSse, Grey(10, 50), Grey(0, 255), 200, Grey(10, 50)},
    // HardLight: the source value decides the branch; a weight pulls it toward 128 first; alpha never changes.
    {"BlitHardLight", kPlain, Grey(33, 0), Grey(90, 128), 255, Grey(33, 2)},
    {"BlitHardLight", kPlain, Grey(33, 255), Grey(90, 127), 255, Grey(33, 253)},
    {"BlitHardLightOpacity", kPlain, Grey(33, 100), Grey(90, 255), 128, Grey(33, 179)},  // s' = 192
    {"BlitHardLightOpacity", kPlain, Grey(33, 0), Grey(90, 0), 1, Grey(33, 2)},          // s' = 128
    {"BlitHardLightOpacity", kPlain, Grey(33, 0), Grey(90, 255), 1, Grey(33, 4)},        // s' = 129
    {"BlitHardLightAlpha", kPlain, Grey(33, 77), Grey(0, 255), 255, Grey(33, 77)},
    // Overlay: the destination decides; the MMX path takes 128 into the high branch.
    {"BlitOverlay", kPlain, Grey(40, 128), Grey(60, 0), 255, Grey(0, 0)},
    {"BlitOverlay", kMmx, Grey(40, 128), Grey(60, 0), 255, Argb(18, 2, 2, 2)},
    {"BlitOverlay", kPlain, Grey(40, 200), Grey(60, 100), 255, Grey(0, 189)},
    {"BlitOverlay", kMmx, Grey(200, 200), Grey(100, 100), 255, Grey(189, 189)},
    {"BlitOverlayOpacity", kPlain, Grey(40, 64), Grey(60, 255), 128, Grey(0, 95)},
    {"BlitOverlayOpacity", kMmx, Grey(40, 64), Grey(60, 255), 128, Grey(40, 96)},
    {"BlitOverlayHalf", kPlain, Grey(40, 127), Grey(60, 1), 128, Grey(0, 64)},
    {"BlitOverlayHalf", kMmx, Grey(127, 127), Grey(1, 1), 128, Grey(63, 63)},
    {"BlitOverlay", kPlain, Argb(40, 10, 128, 100), Grey(60, 128), 255, Argb(0, 10, 128, 100)},
    {"BlitOverlayAlpha", kPlain, Argb(77, 100, 200, 128), Argb(0, 5, 250, 30), 255, Argb(0, 100, 200, 128)},
    // Screen: 255 − t for the whole source, 256 − t for the weighted plain members.
    {"BlitScreen", kPlain, Grey(40, 0), Grey(60, 0), 255, Grey(0, 1)},
    {"BlitScreen", kMmx, Grey(0, 0), Grey(0, 0), 255, Grey(1, 1)},
    {"BlitScreen", kMmx, Grey(0, 12), Grey(255, 255), 255, Grey(255, 255)},
    {"BlitScreenOpacity", kPlain, Grey(40, 100), Grey(60, 200), 128, Grey(0, 161)},
    {"BlitScreenOpacity", kMmx, Grey(40, 100), Grey(60, 200), 128, Argb(41, 162, 162, 162)},
    {"BlitScreenAlpha", kPlain, Grey(40, 0), Grey(0, 200), 255, Grey(0, 0)},
    {"BlitScreenAlpha", kMmx, Grey(0, 0), Grey(0, 200), 255, Grey(1, 1)},
    // Sub: d − t or 0; the opacity-255 SIMD paths take from the alpha too; the SSE half path halves upward.
    {"BlitSub", kPlain, Grey(90, 200), Grey(30, 50), 255, Grey(90, 150)},
    {"BlitSub", kMmx, Grey(90, 200), Grey(30, 50), 255, Grey(60, 150)},
    {"BlitSub", kSse, Grey(20, 100), Grey(30, 150), 255, Grey(0, 0)},
    {"BlitSubHalf", kPlain, Grey(90, 10), Grey(30, 3), 128, Grey(90, 9)},
    {"BlitSubHalf", kMmx, Grey(90, 10), Grey(30, 3), 128, Grey(90, 9)},
    {"BlitSubHalf", kSse, Grey(90, 10), Grey(30, 3), 128, Grey(75, 8)},
    {"BlitSubAlpha", kPlain, Grey(90, 100), Grey(255, 50), 255, Grey(90, 50)},
    {"BlitSubAlpha", kMmx, Grey(90, 100), Grey(255, 50), 255, Grey(0, 51)},
    {"BlitSubAlphaOpacity", kPlain, Grey(90, 100), Grey(255, 200), 128, Grey(90, 0)},
    {"BlitSubAlphaOpacity", kMmx, Grey(90, 100), Grey(255, 200), 128, Grey(90, 1)},
};

TEST(ModeKernelExamplesTest, WorkedPixels) {
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    kernel_test::ImplementationScope scope(impl);
    for (const Example& e : kExamples) {
      EXPECT_EQ(Hex(BlitPixel(e.name, e.path, e.d, e.s, e.opacity)), Hex(e.want))
          << e.name << " " << kernel_test::PathName(e.path) << " " << GetKernelImplementationName(impl);
    }
  }
}

// The three geometries of a mode compute the same pixel, path by path: the stretch and quad members of a class
// give the translation member's pixel for a 1:1 draw.
TEST(ModeKernelExamplesTest, GeometriesOfOneClassAgree) {
  std::mt19937 random(5);
  const CPixelBuffer src = kernel_test::RandomBuffer(6, 5, random);
  const CPixelBuffer dst0 = kernel_test::RandomBuffer(6, 5, random);
  for (const kernels::SpanKernelInfo* blit : kernels::GetSpanKernels()) {
    const std::string name = blit->name;
    if (blit->geometry != kernels::Geometry::kTranslation || name.rfind("Blit", 0) != 0) {
      continue;
    }
    const kernels::SpanKernelInfo* stretch = kernels::FindSpanKernel("StretchBlitNearest" + name.substr(4));
    if (stretch == nullptr) {
      continue;
    }
    for (const KernelPath path : kernel_test::kPaths) {
      if (!kernels::HasPath(blit->paths, path) || !kernels::HasPath(stretch->paths, path) ||
          blit->paths[static_cast<int>(path)] != stretch->paths[static_cast<int>(path)]) {
        continue;
      }
      CPixelBuffer a = kernel_test::CopyOf(dst0);
      CPixelBuffer b = kernel_test::CopyOf(dst0);
      kernels::SpanKernelArgs args;
      args.src = &src;
      args.opacity = 100;
      args.dst = &a;
      kernels::RunSpanKernel(*blit, path, args);
      args.dst = &b;
      kernels::RunSpanKernel(*stretch, path, args);
      EXPECT_EQ(kernel_test::FirstDifference(a, b), -1) << name << " " << kernel_test::PathName(path);
    }
  }
}

}  // namespace

/*
 * Checks the transition kernels against hand-worked pixels and the SIMD implementations against
 * the scalar ones. The single-pixel helpers build one-by-one buffers, hand them over through Args,
 * let Run find the kernel by name and read the pixel back from the destination. An
 * ImplementationScope chooses which implementation the calls inside its block use, so worked
 * values are repeated for each one. The plain and MMX paths have expectations of their own,
 * because they differ in rounding and in the alpha they leave. The last test has no worked values:
 * it draws random cases with the scalar model and compares whole buffers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "03-image/kernels/TransitionKernels.h"
#include "KernelTestSupport.h"

// The cross-fade and rule-mask kernels: the weights, the worked pixels, the shared block of the three images, and
// the SIMD implementations against the scalar models.
namespace {

using kernel_test::Argb;
using kernel_test::Grey;
using kernel_test::Hex;
using kernel_test::ImplementationScope;

using enum KernelPath;

// Stores the addresses of the buffers and owns nothing, so all three must outlive the returned
// arguments. Fields not set here keep their defaults until the caller changes them.
kernels::TransitionKernelArgs Args(CPixelBuffer& dst, const CPixelBuffer& src, const CPixelBuffer& second) {
  kernels::TransitionKernelArgs args;
  args.dst = &dst;
  args.src = &src;
  args.second = &second;
  return args;
}

// Returns void because a gtest ASSERT may only stand in a void function. A failed one leaves this
// function alone: the pixel helpers carry on and return the destination with its fill unchanged.
void Run(const char* name, KernelPath path, const kernels::TransitionKernelArgs& args) {
  const kernels::TransitionKernelInfo* kernel = kernels::FindTransitionKernel(name);
  ASSERT_NE(kernel, nullptr) << name;
  ASSERT_TRUE(kernels::HasPath(*kernel, path)) << name;
  kernels::RunTransitionKernel(*kernel, path, args);
}

// One pixel: d, first image pixel a, second image pixel (or mask pixel) b.
std::uint32_t CrossFadePixel(const char* name, KernelPath path, std::uint32_t d, std::uint32_t a, std::uint32_t b,
                             double progress, int opacity = 255, bool alphaA = false, bool alphaB = false) {
  CPixelBuffer dst = kernel_test::Filled(1, 1, d);
  CPixelBuffer src = kernel_test::Filled(1, 1, a);
  CPixelBuffer second = kernel_test::Filled(1, 1, b);
  // Both flags are set explicitly because CrossFadeBlitAlpha reads an image's alpha bytes only
  // when its flag is on. The other cross-fade cases leave them off.
  src.SetHasAlpha(alphaA);
  second.SetHasAlpha(alphaB);
  kernels::TransitionKernelArgs args = Args(dst, src, second);
  args.opacity = opacity;
  args.progress = progress;
  Run(name, path, args);
  return dst.GetPixels()[0];
}

TEST(TransitionKernelsTest, CrossFadePixels) {
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    // p 0.5: l 127, black to white gives (255 × 127) >> 8.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlit", kPlain, Grey(9, 50), Grey(3, 0), Grey(3, 255), 0.5)),
              Hex(Grey(9, 126)));
    // The colour is the same, but here the alpha is 3, which both images share, where the plain
    // path keeps the destination's 9. The destination's grey of 50 has no part in either result.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlit", kMmx, Grey(9, 50), Grey(3, 0), Grey(3, 255), 0.5)),
              Hex(Grey(3, 126)));
    // Equal colours give the first pixel, whatever the progress.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlit", kPlain, Grey(9, 50), Argb(7, 1, 2, 3), Argb(8, 1, 2, 3), 0.9)),
              Hex(Argb(7, 1, 2, 3)));
    // o 255, p 1: wB 255, wA 0: (d + 255 × b) >> 8.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitOpacity", kPlain, Grey(9, 100), Grey(3, 0), Grey(3, 200), 1.0)),
              Hex(Grey(9, (100 + 255 * 200) >> 8)));
    // Opacity 128, p 0.5: wA = wB = 64.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitOpacity", kPlain, Grey(9, 100), Grey(3, 0), Grey(3, 200), 0.5, 128)),
              Hex(Grey(9, (100 * 128 + 200 * 64) >> 8)));
    // Both images transparent: nothing; both opaque and differing: (a × (255 − l) + b × l) >> 8.
    EXPECT_EQ(
        Hex(CrossFadePixel("CrossFadeBlitAlpha", kPlain, Grey(9, 100), Grey(0, 0), Grey(0, 200), 0.5, 255, true, true)),
        Hex(Grey(9, 100)));
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitAlpha", kPlain, Grey(9, 100), Grey(255, 0), Grey(255, 200), 0.5, 255,
                                 true, true)),
              Hex(Grey(9, (200 * 127) >> 8)));
    // The same colour as the plain path, (200 × 127) >> 8 = 99, but the alpha ends as 0 instead of
    // the destination's 9.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitAlpha", kMmx, Grey(9, 100), Grey(255, 0), Grey(255, 200), 0.5, 255, true,
                                 true)),
              Hex(Grey(0, (200 * 127) >> 8)));
    // An image without its alpha flag reads as opaque.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitAlpha", kPlain, Grey(9, 100), Grey(0, 0), Grey(0, 200), 0.5, 255, false,
                                 false)),
              Hex(Grey(9, (200 * 127) >> 8)));
    // Half-transparent first image, p 0: kA = (129 × 255) >> 8 = 128, kB = 0: d and a half each.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitAlpha", kPlain, Grey(9, 100), Grey(128, 200), Grey(255, 0), 0.0, 255,
                                 true, true)),
              Hex(Grey(9, (100 * 128 + 200 * 128) >> 8)));
    // MMX: kA = (128 × 255) >> 8 = 127.
    EXPECT_EQ(Hex(CrossFadePixel("CrossFadeBlitAlpha", kMmx, Grey(9, 100), Grey(128, 200), Grey(255, 0), 0.0, 255, true,
                                 true)),
              Hex(Grey(9, (100 * 129 + 200 * 127) >> 8)));
  }
}

// The expected numbers fit k = 65536 / softness, f = k × (p × (256 + softness) − softness) and a
// weight of (v × k − f) >> 8 held to 0..255. For softness 64 at p 0.5, f is 1024 × (160 − 64) =
// 98304, and v 128 weighs (131072 − 98304) >> 8 = 128.
TEST(TransitionKernelsTest, MaskThreshold) {
  // Softness 1 at p 0: every pixel fully shown.
  const kernels::MaskThreshold start = kernels::GetMaskThreshold(1, 0.0, false);
  EXPECT_EQ(start.k, 65536);
  EXPECT_EQ(start.f, -65536);
  // The lowest mask value already gives (0 + 65536) >> 8 = 256, held to 255, so the first frame
  // shows the whole picture.
  EXPECT_EQ(start.WeightOf(0), 255);
  // Softness 64 at p 0.5: K 1024, F 98304; v 96 not drawn, 128 half, 160 fully.
  const kernels::MaskThreshold half = kernels::GetMaskThreshold(64, 0.5, false);
  EXPECT_EQ(half.k, 1024);
  EXPECT_EQ(half.f, 98304);
  // 96 × 1024 is exactly f, so this is the highest mask value that still weighs 0. The soft edge
  // runs from here over 64 values, up to 160.
  EXPECT_EQ(half.WeightOf(96), 0);
  EXPECT_EQ(half.WeightOf(128), 128);
  EXPECT_EQ(half.WeightOf(160), 255);
  // invert reads 255 − v.
  EXPECT_EQ(kernels::GetMaskThreshold(64, 0.5, true).WeightOf(255 - 128), 128);
  // At p 1 nothing is drawn.
  for (const int softness : {1, 64, 256}) {
    // At p 1, f equals 256 × k, one step above the largest product a mask byte can reach, so even
    // 255 falls below the edge at every softness.
    EXPECT_EQ(kernels::GetMaskThreshold(softness, 1.0, false).WeightOf(255), 0) << softness;
  }
  // Softness 0 counts as 1; a progress outside 0..1 is held to it.
  EXPECT_EQ(kernels::GetMaskThreshold(0, 0.0, false).k, 65536);
  // A negative softness counts as 1 too. Comparing f at p 0.3 shows that the corrected softness
  // goes into the offset and not only into k.
  EXPECT_EQ(kernels::GetMaskThreshold(-5, 0.3, false).f, kernels::GetMaskThreshold(1, 0.3, false).f);
  // Progress 7 acts as 1: 98304 × 2 + 65536 = 262144, which is 1024 × 256, the offset at the end
  // of the transition.
  EXPECT_EQ(kernels::GetMaskThreshold(64, 7.0, false).f, half.f * 2 + 65536);
}

// Draws one source pixel through a one-pixel mask and returns the result. With softness 64 and
// progress 0.5, as in the calls below, mask values 96, 128 and 160 give the weights 0, 128 and 255
// worked out in the threshold test.
std::uint32_t MaskedPixel(const char* name, KernelPath path, std::uint32_t d, std::uint32_t s, int maskValue,
                          int softness, double progress, int opacity = 255) {
  CPixelBuffer dst = kernel_test::Filled(1, 1, d);
  const CPixelBuffer src = kernel_test::Filled(1, 1, s);
  // The mask value sits in the last channel only and the others are 0. A kernel that took its
  // weight from another channel would draw nothing at progress 0.5 and fail the checks.
  const CPixelBuffer mask = kernel_test::Filled(1, 1, Argb(0, 0, 0, maskValue));
  kernels::TransitionKernelArgs args = Args(dst, src, mask);
  args.softness = softness;
  args.opacity = opacity;
  args.progress = progress;
  Run(name, path, args);
  return dst.GetPixels()[0];
}

TEST(TransitionKernelsTest, MaskedPixels) {
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    // Source and destination differ in both alpha and grey, so each result shows separately
    // whether alpha was kept, copied or blended.
    const std::uint32_t d = Grey(40, 0);
    const std::uint32_t s = Grey(128, 200);
    // Fully shown: copied whole; half: colour blended (MMX: the alpha too); below: untouched.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlit", kPlain, d, s, 160, 64, 0.5)), Hex(s));
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlit", kPlain, d, s, 128, 64, 0.5)), Hex(Grey(40, 100)));
    // Alpha blends like a colour on this path: (128 × 128 + 40 × 128) >> 8 = 84, where the plain
    // path keeps 40.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlit", kMmx, d, s, 128, 64, 0.5)), Hex(Grey(84, 100)));
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlit", kMmx, d, s, 96, 64, 0.5)), Hex(d));
    // Opacity: fully shown blends by o (MMX: (255 × o) >> 8).
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitOpacity", kPlain, d, s, 160, 64, 0.5, 128)), Hex(Grey(40, 100)));
    // The weight is (255 × 128) >> 8 = 127, so the grey is (200 × 127) >> 8 = 99 and the alpha
    // (128 × 127 + 40 × 129) >> 8 = 83, each one below what a weight of 128 would give.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitOpacity", kMmx, d, s, 160, 64, 0.5, 128)), Hex(Grey(83, 99)));
    // Alpha: the source alpha weighs (128 of 256 here); alpha 0 draws nothing.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitAlpha", kPlain, d, s, 160, 64, 0.5)), Hex(Grey(40, 100)));
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitAlpha", kPlain, d, Grey(0, 200), 160, 64, 0.5)), Hex(d));
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitAlpha", kMmx, d, Grey(0, 200), 160, 64, 0.5)), Hex(d));
    // Alpha-opacity: sa 128, o 128, partial a 128: (128 × 128 × 128) >> 16 = 32.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitAlphaOpacity", kPlain, d, s, 128, 64, 0.5, 128)),
              Hex(Grey(40, (200 * 32) >> 8)));
    // The MMX member weighs an opaque source by its alpha too: ((255 × 255) >> 8) × 128 >> 8 = 127.
    EXPECT_EQ(Hex(MaskedPixel("MaskedBlitAlphaOpacity", kMmx, d, Grey(255, 200), 160, 64, 0.5, 128)),
              Hex(Argb((255 * 127 + 40 * 129) >> 8, 99, 99, 99)));
  }
}

// invert with a mask of 0 draws as a mask of 255 without it; a mask smaller than the source limits the block.
TEST(TransitionKernelsTest, MaskPlacementAndInvert) {
  const CPixelBuffer src = kernel_test::Filled(6, 4, Grey(255, 200));
  const CPixelBuffer zeros = kernel_test::Filled(3, 2, Grey(0, 0));
  const CPixelBuffer full = kernel_test::Filled(3, 2, Grey(255, 255));
  CPixelBuffer a = kernel_test::Filled(10, 8, Grey(1, 1));
  CPixelBuffer b = kernel_test::Filled(10, 8, Grey(1, 1));
  MaskedBlit(a, 2, 1, src, nullptr, nullptr, zeros, 1, 2, 64, true, 0.5);
  MaskedBlit(b, 2, 1, src, nullptr, nullptr, full, 1, 2, 64, false, 0.5);
  EXPECT_EQ(kernel_test::FirstDifference(a, b), -1);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The block starts at the position plus the offset, (2 + 1, 1 + 2), and is as large as the 3
      // by 2 mask, although the source reaches further. A mask value of 255 is past the soft edge
      // at p 0.5, so these pixels are copied whole, alpha included.
      const bool inMask = x >= 3 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(a.Row(y)[x], inMask ? Grey(255, 200) : Grey(1, 1)) << x << "," << y;
    }
  }
  // Softness 0 draws like softness 1.
  CPixelBuffer c = kernel_test::Filled(10, 8, Grey(1, 1));
  MaskedBlit(c, 2, 1, src, nullptr, nullptr, full, 1, 2, 0, false, 0.5);
  CPixelBuffer e = kernel_test::Filled(10, 8, Grey(1, 1));
  MaskedBlit(e, 2, 1, src, nullptr, nullptr, full, 1, 2, 1, false, 0.5);
  EXPECT_EQ(kernel_test::FirstDifference(c, e), -1);
}

// Runs each kernel on each path it has over every combination of case, progress, opacity and
// softness, first with the scalar model and then with each SIMD implementation. Any differing
// pixel is a failure, including one outside the block that should be drawn.
TEST(TransitionKernelsTest, SimdEqualsModelForEveryMemberPathAndCase) {
  const std::vector<KernelImplementation> simd = kernel_test::SimdImplementations();
  if (simd.empty()) {
    GTEST_SKIP() << "this build runs the scalar models only";
  }
  // A fixed seed gives the same pictures on every run, so a reported pixel can be found again.
  // Adding or reordering cases changes the pictures of those that follow.
  std::mt19937 random(17);
  struct Case {
    CPixelBuffer src;
    CPixelBuffer second;
    CPixelBuffer dst;
    int x, y, offsetX, offsetY;
    bool hasClip;
    CRect clip;
  };
  std::vector<Case> cases;
  // Widths 1 and 3 are shorter than a group of four pixels, 8 and 40 divide evenly into groups of
  // four or eight, and 13 leaves a remainder.
  for (const int w : {1, 3, 8, 13, 40}) {
    // Variant 0 is the simple placement, 1 starts left of the destination, 2 shifts the second
    // image sideways, and 3 shifts it up by a row and adds a clip.
    for (int variant = 0; variant < 4; ++variant) {
      Case c{kernel_test::RandomBuffer(w, 3, random),
             kernel_test::RandomBuffer(w + variant, 4, random),
             kernel_test::RandomBuffer(w + 6, 7, random),
             variant == 1 ? -1 : 2,
             1,
             variant == 2 ? 1 : 0,
             variant == 3 ? -1 : 0,
             variant == 3,
             CRect{1, 1, w + 3, 4}};
      // Make equal colours common, and the alphas of the mask irrelevant.
      for (std::size_t i = 0; i < c.src.GetPixelCount() && i < c.second.GetPixelCount(); i += 2) {
        // Takes the colour from the first image but keeps the random alpha, so a pair can agree in
        // colour and still differ in alpha.
        c.second.GetPixels()[i] = (c.second.GetPixels()[i] & 0xFF000000u) | (c.src.GetPixels()[i] & 0x00FFFFFFu);
      }
      // The two conditions together give the four variants the four combinations of alpha flags:
      // both, second only, first only, neither.
      c.src.SetHasAlpha(variant % 2 == 0);
      c.second.SetHasAlpha(variant < 2);
      cases.push_back(std::move(c));
    }
  }
  for (const kernels::TransitionKernelInfo* kernel : kernels::GetTransitionKernels()) {
    for (const KernelPath path : kernel_test::kPaths) {
      if (!kernels::HasPath(*kernel, path)) {
        continue;
      }
      // Counted afresh for each kernel and path, so one broken member can't use up the messages of
      // the next.
      int failures = 0;
      for (const Case& c : cases) {
        for (const double progress : {0.0, 0.1, 0.5, 0.77, 1.0}) {
          for (const int opacity : {1, 128, 254}) {
            for (const int softness : {1, 16, 64, 300}) {
              auto run = [&](CPixelBuffer& dst) {
                kernels::TransitionKernelArgs args = Args(dst, c.src, c.second);
                args.x = c.x;
                args.y = c.y;
                args.offsetX = c.offsetX;
                args.offsetY = c.offsetY;
                args.clip = c.hasClip ? &c.clip : nullptr;
                args.opacity = opacity;
                args.progress = progress;
                args.softness = softness;
                // Inversion rides on one softness value instead of doubling the number of runs, so
                // only softness 16 is drawn inverted.
                args.invert = softness == 16;
                kernels::RunTransitionKernel(*kernel, path, args);
              };
              CPixelBuffer want = kernel_test::CopyOf(c.dst);
              {
                // The block ends the scalar scope before a SIMD scope begins. The expected picture
                // must come from the model alone.
                ImplementationScope scalar(KernelImplementation::kScalar);
                run(want);
              }
              for (const KernelImplementation impl : simd) {
                CPixelBuffer got = kernel_test::CopyOf(c.dst);
                ImplementationScope scope(impl);
                run(got);
                const long at = kernel_test::FirstDifference(got, want);
                // The count rises only on a difference, and only the first three are printed.
                // FirstDifference gives −1 for equal buffers.
                if (at >= 0 && failures++ < 3) {
                  ADD_FAILURE() << kernel->name << " " << kernel_test::PathName(path) << " "
                                << GetKernelImplementationName(impl) << " p " << progress << " o " << opacity
                                << " softness " << softness << ": pixel " << at << " is " << Hex(got.GetPixels()[at])
                                << ", model " << Hex(want.GetPixels()[at]);
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace

/*
 * Checks which path the public drawing functions take for given flags and processor bits, how the
 * implementation setting falls back, and that the kernel tables are consistent. The path test
 * draws one pixel through a public function and compares it with the same pixel drawn on a forced
 * path by BlitPixel. That identifies a path only if the paths give different pixels, which the
 * inequalities at the end of the test confirm for BlitHalf and BlitOpacity.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "01-platform/CpuId.h"
#include "03-image/kernels/LayerKernels.h"
#include "03-image/kernels/NormalKernels.h"
#include "KernelTestSupport.h"
#include "support/FakeCpu.h"

namespace {

using kernel_test::Argb;
using kernel_test::Filled;

// scope_ is built from cpu_, so cpu_ has to be declared first; it is then also destroyed last.
class KernelPathChoiceTest : public testing::Test {
 protected:
  FakeCpu cpu_;
  ScopedFakeCpu scope_{cpu_};
};

// Draws s over d in 1 × 1 buffers with no rectangles or clip and leaves the path to the function
// itself, where BlitPixel forces it.
std::uint32_t ThroughPublicFunction(void (*blit)(const CPixelBuffer&, const CRect*, CPixelBuffer&, int, int,
                                                 const CRect*),
                                    std::uint32_t d, std::uint32_t s) {
  CPixelBuffer dst = Filled(1, 1, d);
  const CPixelBuffer src = Filled(1, 1, s);
  blit(src, nullptr, dst, 0, 0, nullptr);
  return dst.GetPixels()[0];
}

// Each kernel takes the path the flags and the processor give: the SSE path needs IsUseMMX, IsUseSSE and SSE; the
// MMX path IsUseMMX and MMX; a member without a SIMD path always draws plain. The pixels tell the paths apart.
TEST_F(KernelPathChoiceTest, FlagsAndProcessorChooseThePathOfEveryCall) {
  using K = KernelPath;
  // threePaths is the path expected of BlitHalf, which has all three, and mmxOnly that of
  // BlitOpacity, which has no SSE path.
  struct Case {
    bool useMmx, useSse, cpuMmx, cpuSse;
    KernelPath threePaths, mmxOnly;
  };
  // The two columns part where SSE is chosen: with all four true, BlitOpacity still takes MMX, but
  // in the sixth row the processor lacks MMX and it drops to plain.
  const Case kCases[] = {
      {false, false, true, true, K::kPlain, K::kPlain}, {false, true, true, true, K::kPlain, K::kPlain},
      {true, false, true, true, K::kMmx, K::kMmx},      {true, true, true, true, K::kSse, K::kMmx},
      {true, true, true, false, K::kMmx, K::kMmx},      {true, true, false, true, K::kSse, K::kPlain},
      {true, true, false, false, K::kPlain, K::kPlain}, {true, false, false, true, K::kPlain, K::kPlain},
  };
  // Chosen because rounding separates the paths: 3 with 1 gives 0x00020202 on plain, 0x00010101 on
  // MMX and 0x02020202 on SSE.
  const std::uint32_t halfDst = 0x03030303u;
  const std::uint32_t halfSrc = 0x01010101u;
  // At opacity 64 both paths give the same colour here, and the alpha tells them apart: 0 on
  // plain, 128 on MMX.
  const std::uint32_t opacityDst = Argb(128, 16, 32, 48);
  const std::uint32_t opacitySrc = 0xFFFFFFFFu;
  const std::uint32_t layerDst = Argb(128, 0, 0, 0);
  const std::uint32_t layerSrc = Argb(100, 255, 255, 255);
  for (const Case& c : kCases) {
    // Detection is reset for every row so that the draws below go by the bits set next and not by
    // those of an earlier row.
    ResetCpuDetectionForTest();
    cpu_.leaf1Edx = (c.cpuMmx ? FakeCpu::kMmx : 0u) | (c.cpuSse ? FakeCpu::kSse : 0u);
    IsUseMMX = c.useMmx;
    IsUseSSE = c.useSse;
    // Labels a failure with the four inputs in field order: 1101 is both flags on, no MMX and SSE
    // present.
    const std::string where =
        std::to_string(c.useMmx) + std::to_string(c.useSse) + std::to_string(c.cpuMmx) + std::to_string(c.cpuSse);
    EXPECT_EQ(ThroughPublicFunction(BlitHalf, halfDst, halfSrc),
              kernel_test::BlitPixel("BlitHalf", c.threePaths, halfDst, halfSrc))
        << where;
    CPixelBuffer dst = Filled(1, 1, opacityDst);
    // The extra opacity argument does not fit ThroughPublicFunction's signature, so this draw is
    // written out.
    BlitOpacity(Filled(1, 1, opacitySrc), nullptr, dst, 0, 0, 64, nullptr);
    EXPECT_EQ(dst.GetPixels()[0], kernel_test::BlitPixel("BlitOpacity", c.mmxOnly, opacityDst, opacitySrc, 64))
        << where;
    EXPECT_EQ(ThroughPublicFunction(BlitLayerAlpha, layerDst, layerSrc),
              kernel_test::BlitPixel("BlitLayerAlpha", K::kPlain, layerDst, layerSrc))
        << where;
  }
  // The three paths of BlitHalf and the two of BlitOpacity really differ on these pixels.
  EXPECT_NE(kernel_test::BlitPixel("BlitHalf", K::kPlain, halfDst, halfSrc),
            kernel_test::BlitPixel("BlitHalf", K::kMmx, halfDst, halfSrc));
  EXPECT_NE(kernel_test::BlitPixel("BlitHalf", K::kSse, halfDst, halfSrc),
            kernel_test::BlitPixel("BlitHalf", K::kMmx, halfDst, halfSrc));
  EXPECT_NE(kernel_test::BlitPixel("BlitOpacity", K::kPlain, opacityDst, opacitySrc, 64),
            kernel_test::BlitPixel("BlitOpacity", K::kMmx, opacityDst, opacitySrc, 64));
}

// SetKernelImplementation returns the choice really in effect, which may differ from the one asked
// for: kAvx2 comes back exactly when it is available.
TEST(KernelImplementationTest, UnavailableChoicesFallBackAndNamesRoundTrip) {
  // The setting outlives the test, so it is put back at the end; the EXPECT checks between do not
  // return early and cannot skip that.
  const KernelImplementation before = GetKernelImplementation();
  EXPECT_EQ(SetKernelImplementation(KernelImplementation::kScalar), KernelImplementation::kScalar);
  const KernelImplementation best = SetKernelImplementation(KernelImplementation::kAvx2);
  EXPECT_TRUE(IsKernelImplementationAvailable(best));
  EXPECT_EQ(best == KernelImplementation::kAvx2, IsKernelImplementationAvailable(KernelImplementation::kAvx2));
  for (const KernelImplementation k :
       {KernelImplementation::kScalar, KernelImplementation::kSse2, KernelImplementation::kAvx2}) {
    KernelImplementation parsed = KernelImplementation::kScalar;
    EXPECT_TRUE(ParseKernelImplementation(GetKernelImplementationName(k), parsed));
    EXPECT_EQ(parsed, k);
  }
  KernelImplementation unused;
  // "mmx" names a kernel path, not an implementation, so parsing has to refuse it.
  EXPECT_FALSE(ParseKernelImplementation("mmx", unused));
  SetKernelImplementation(before);
}

TEST(KernelTableTest, NamesAreUniqueAndEveryMemberHasAPlainPath) {
  // One set serves both tables, so a fill kernel may not reuse a span kernel's name either; insert
  // reports a duplicate through second.
  std::set<std::string> names;
  for (const kernels::SpanKernelInfo* k : kernels::GetSpanKernels()) {
    EXPECT_TRUE(names.insert(k->name).second) << k->name;
    EXPECT_TRUE(kernels::HasPath(k->paths, KernelPath::kPlain)) << k->name;
  }
  for (const kernels::FillKernelInfo* k : kernels::GetFillKernels()) {
    EXPECT_TRUE(names.insert(k->name).second) << k->name;
    EXPECT_TRUE(kernels::HasPath(k->paths, KernelPath::kPlain)) << k->name;
  }
}

}  // namespace

/*
 * Runs the fill kernels under the scalar implementation and then under each available SIMD one,
 * and compares the resulting pixels. The case lists and ValuesFor supply shapes and values,
 * ArgsFor packs them for the kernel's area, and RunFillKernel draws on a forced path. Each run
 * starts from a copy of one random buffer, so a difference can only come from the fill. A last
 * count of runs that changed something keeps the comparison from passing on fills that draw
 * nothing.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "03-image/core/QuadScan.h"
#include "KernelTestSupport.h"

// Every colour fill member on every path it has: the SIMD implementations give exactly the scalar model's pixels
// for rectangles and quads of many shapes, clips that cut or miss, and colours at the alphas that matter.
namespace {

using kernel_test::ImplementationScope;
using kernels::FillArea;
using kernels::FillKernelArgs;
using kernels::FillKernelInfo;
using kernels::FillValue;

// The clip counts only when hasClip is set; otherwise ArgsFor passes a null clip and the stored
// rectangle is ignored.
struct RectCase {
  CRect rect;
  bool hasClip = false;
  CRect clip;
};

struct FillQuadCase {
  QuadPoint p[4];
  bool hasClip = false;
  CRect clip;
};

// Turns pixel coordinates into 16.16 fixed point, cutting the rest off toward zero: 40.5 becomes
// 2654208, and 5.2 (340787.2) becomes 340787.
QuadPoint Point(double x, double y) {
  return QuadPoint{static_cast<std::int32_t>(x * 65536), static_cast<std::int32_t>(y * 65536)};
}

std::vector<RectCase> RectCases() {
  std::vector<RectCase> cases;
  // A 128-bit register holds four 32-bit pixels and a 256-bit one eight, so 7, 8 and 9 fall just
  // below, on and just above a full register. The widest case ends at x = 66, still inside the
  // 70-pixel buffer.
  for (const int w : {1, 2, 3, 7, 8, 9, 64}) {
    cases.push_back({CRect{2, 1, 2 + w, 4}, false, {}});
  }
  cases.push_back({CRect{-3, -2, 5, 3}, false, {}});                  // over the top-left corner
  cases.push_back({CRect{0, 0, 70, 13}, true, CRect{3, 2, 50, 11}});  // clipped
  cases.push_back({CRect{0, 0, 70, 13}, true, CRect{80, 0, 90, 5}});  // the clip misses
  cases.push_back({CRect{100, 100, 120, 110}, false, {}});            // outside the destination
  return cases;
}

std::vector<FillQuadCase> FillQuadCases() {
  std::vector<FillQuadCase> cases;
  cases.push_back({{Point(2, 1), Point(40.5, 2.25), Point(35, 11.5), Point(5.5, 9)}, false, {}});
  // The corners lie beyond all four sides of the 70 × 13 buffer, and the clip cuts further inside
  // it.
  cases.push_back({{Point(-5, -3), Point(80, 0), Point(75, 20), Point(-2, 15)}, true, CRect{1, 1, 61, 12}});
  cases.push_back({{Point(10, 5.2), Point(30, 5.2), Point(30, 5.4), Point(10, 5.4)}, false, {}});  // one row at most
  cases.push_back({{Point(3, 3), Point(4, 3), Point(4, 12), Point(3, 12)}, false, {}});            // one column
  // The clip starts at row 20, below both the quad, which ends at 11, and the 13-row buffer, so
  // nothing may be drawn.
  cases.push_back({{Point(20, 1), Point(30, 6), Point(20, 11), Point(10, 6)}, true, CRect{0, 20, 70, 30}});
  return cases;
}

// Picks values by what the kernel reads its value as. Only colour kernels draw from the generator,
// so their colours depend on the seed and on the order of the kernel table.
std::vector<std::uint32_t> ValuesFor(const FillKernelInfo& kernel, std::mt19937& random) {
  std::vector<std::uint32_t> values;
  switch (kernel.value) {
    case FillValue::kColour:
      for (const int a : kernel_test::kEdgeAlphas) {
        // The random top byte is cleared before the edge alpha goes in: with a = 128, 0x37123456
        // becomes 0x80123456.
        values.push_back((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | static_cast<std::uint32_t>(a) << 24);
      }
      values.push_back(0x80808080u);
      values.push_back(0xFF000000u);
      values.push_back(0x80FFFFFFu);
      break;
    case FillValue::kFactor:
      values = {0, 1, 127, 128, 200, 255};
      break;
    case FillValue::kShift:
      values = {2, 3, 5, 7};
      break;
    case FillValue::kNone:
      // One placeholder value makes the loop over values run once; an empty list would skip the
      // kernel altogether.
      values = {0};
      break;
  }
  return values;
}

// The result holds pointers to dst, the case and quad, so all of them must outlive the kernel
// call. r must be set for a rectangle kernel and q for a quad kernel; the other may be null.
FillKernelArgs ArgsFor(const FillKernelInfo& kernel, CPixelBuffer& dst, const RectCase* r, QuadDrawParams& quad,
                       const FillQuadCase* q, std::uint32_t value) {
  if (kernel.area == FillArea::kRect) {
    return FillKernelArgs{&dst, &r->rect, r->hasClip ? &r->clip : nullptr, nullptr, value};
  }
  quad.destination = &dst;
  quad.p0 = &q->p[0];
  quad.p1 = &q->p[1];
  quad.p2 = &q->p[2];
  quad.p3 = &q->p[3];
  quad.clip = q->hasClip ? &q->clip : nullptr;
  // A quad kernel gets its destination and clip through quad, so the direct pointers stay null.
  return FillKernelArgs{nullptr, nullptr, nullptr, &quad, value};
}

TEST(FillKernelDifferentialTest, SimdEqualsModelForEveryMemberPathAndCase) {
  const std::vector<KernelImplementation> simd = kernel_test::SimdImplementations();
  if (simd.empty()) {
    GTEST_SKIP() << "this build runs the scalar models only";
  }
  std::mt19937 random(13);
  const CPixelBuffer start = kernel_test::RandomBuffer(70, 13, random);
  const std::vector<RectCase> rects = RectCases();
  const std::vector<FillQuadCase> quads = FillQuadCases();
  int runs = 0;
  int drawn = 0;
  for (const FillKernelInfo* kernel : kernels::GetFillKernels()) {
    const std::size_t count = kernel->area == FillArea::kRect ? rects.size() : quads.size();
    const std::vector<std::uint32_t> values = ValuesFor(*kernel, random);
    for (const KernelPath path : kernel_test::kPaths) {
      if (!kernels::HasPath(kernel->paths, path)) {
        continue;
      }
      // Counted per kernel and path, so that a broken path reports its first three mismatches and
      // not every pixel set.
      int failures = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const RectCase* r = kernel->area == FillArea::kRect ? &rects[i] : nullptr;
        const FillQuadCase* q = kernel->area == FillArea::kQuad ? &quads[i] : nullptr;
        for (const std::uint32_t value : values) {
          QuadDrawParams quad;
          CPixelBuffer want = kernel_test::CopyOf(start);
          {
            // The scope ends at the closing brace and restores the former implementation before
            // the SIMD runs begin.
            ImplementationScope scalar(KernelImplementation::kScalar);
            kernels::RunFillKernel(*kernel, path, ArgsFor(*kernel, want, r, quad, q, value));
          }
          ++runs;
          // FirstDifference gives -1 for equal buffers, so this counts the scalar runs that
          // changed at least one pixel.
          drawn += kernel_test::FirstDifference(want, start) >= 0 ? 1 : 0;
          for (const KernelImplementation impl : simd) {
            CPixelBuffer got = kernel_test::CopyOf(start);
            ImplementationScope scope(impl);
            kernels::RunFillKernel(*kernel, path, ArgsFor(*kernel, got, r, quad, q, value));
            const long at = kernel_test::FirstDifference(got, want);
            if (at >= 0 && failures++ < 3) {
              ADD_FAILURE() << kernel->name << " " << kernel_test::PathName(path) << " "
                            << GetKernelImplementationName(impl) << " case " << i << " value "
                            << kernel_test::Hex(value) << ": pixel " << at << " is "
                            << kernel_test::Hex(got.GetPixels()[at]) << ", model "
                            << kernel_test::Hex(want.GetPixels()[at]);
            }
          }
        }
      }
    }
  }
  // More than half of the runs must have drawn something. With no runs at all this fails too,
  // since 0 is not greater than 0.
  EXPECT_GT(drawn, runs / 2) << runs;
}

}  // namespace

/*
 * Compares each SIMD span operation with the scalar function that computes one pixel, and is
 * compiled only when MQ_KERNELS_SIMD is set. The tests take a kernel set per implementation, run
 * an operation over a span in place, and recompute each pixel from untouched inputs. One test uses
 * a long span holding all alpha pairs, the other uses short spans followed by guard pixels.
 * ParamsFor supplies the parameters that an operation reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "03-image/kernels/ops/SpanOps.h"
#include "03-image/kernels/simd/SimdKernelSet.h"
#include "KernelTestSupport.h"

#if MQ_KERNELS_SIMD

namespace {

using kernels::OpParams;
using kernels::SpanOp;

// Anything but kAvx2 gets the SSE2 set, so a new SIMD implementation needs its own branch here or
// the tests would run SSE2 under its name.
const kernels::SimdKernelSet& SetOf(KernelImplementation k) {
  return k == KernelImplementation::kAvx2 ? kernels::GetAvx2KernelSet() : kernels::GetSse2KernelSet();
}

// Every pair of source and destination alphas with random colours, plus random pixels, in one odd-length span.
void MakePairs(std::mt19937& random, std::vector<std::uint32_t>& d, std::vector<std::uint32_t>& s) {
  d.clear();
  s.clear();
  for (int sa = 0; sa < 256; ++sa) {
    for (int da = 0; da < 256; ++da) {
      d.push_back((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | static_cast<std::uint32_t>(da) << 24);
      s.push_back((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | static_cast<std::uint32_t>(sa) << 24);
    }
  }
  // 65536 alpha pairs plus 4099 pixels make 69635, which leaves 3 pixels after whole registers of
  // 4 or 8.
  for (int i = 0; i < 4099; ++i) {
    d.push_back(kernel_test::RandomPixel(random));
    s.push_back(kernel_test::RandomPixel(random));
  }
}

std::vector<OpParams> ParamsFor(SpanOp op, std::mt19937& random) {
  std::vector<OpParams> out;
  for (const int o : {0, 1, 64, 127, 128, 129, 200, 254, 255}) {
    OpParams p;
    p.opacity = o;
    out.push_back(p);
  }
  // The shift operations get shifts 0 to 8 in place of the opacities. Both lists have nine
  // entries, so an index valid for one is valid for the other.
  if (op == SpanOp::kShiftKeepA || op == SpanOp::kShiftA0) {
    out.clear();
    for (int n = 0; n <= 8; ++n) {
      OpParams p;
      p.shift = n;
      out.push_back(p);
    }
  }
  // Each entry gets its own low and high colours, with the top byte clear.
  if (op == SpanOp::kOverlayPlain || op == SpanOp::kOverlayMmx) {
    for (OpParams& p : out) {
      p.low = static_cast<std::uint32_t>(random()) & 0x00FFFFFFu;
      p.high = static_cast<std::uint32_t>(random()) & 0x00FFFFFFu;
    }
  }
  return out;
}

// Each SIMD span function equals its scalar model on every pixel pair, at every start offset of a register.
TEST(SpanOpTest, SimdEqualsModelForEveryOperation) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> d;
  std::vector<std::uint32_t> s;
  MakePairs(random, d, s);
  for (const KernelImplementation impl : kernel_test::SimdImplementations()) {
    const kernels::SimdKernelSet& set = SetOf(impl);
    // The loop starts at 1 and so skips operation 0. The same index selects the function in spans
    // and, as a SpanOp, its model.
    for (int i = 1; i < kernels::kSpanOpCount; ++i) {
      const auto op = static_cast<SpanOp>(i);
      const kernels::PixelModelFn model = kernels::GetPixelModel(op);
      for (const OpParams& params : ParamsFor(op, random)) {
        for (const int offset : {0, 1, 3}) {
          // The operation overwrites its destination, so it works on a copy and d keeps the inputs
          // for the model.
          std::vector<std::uint32_t> fast(d.begin() + offset, d.end());
          set.spans[i](fast.data(), s.data() + offset, static_cast<int>(fast.size()), params);
          for (std::size_t k = 0; k < fast.size(); ++k) {
            const std::uint32_t want = model(d[k + offset], s[k + offset], params);
            if (fast[k] != want) {
              ADD_FAILURE() << kernels::GetSpanOpName(op) << " " << GetKernelImplementationName(impl) << " opacity "
                            << params.opacity << " shift " << params.shift << ": d " << kernel_test::Hex(d[k + offset])
                            << " s " << kernel_test::Hex(s[k + offset]) << " gives " << kernel_test::Hex(fast[k])
                            << ", model " << kernel_test::Hex(want);
              // Stops at the first wrong pixel, so a broken operation gives one report per offset
              // instead of thousands.
              break;
            }
          }
        }
      }
    }
  }
}

// Every short length, so that each count of pixels left after the whole registers is run: those pixels equal the
// model and nothing past the span is written.
TEST(SpanOpTest, SimdShortSpansStopAtTheirEnd) {
  std::mt19937 random(11);
  constexpr std::uint32_t kGuard = 0x5A5A5A5Au;
  for (const KernelImplementation impl : kernel_test::SimdImplementations()) {
    const kernels::SimdKernelSet& set = SetOf(impl);
    for (int i = 1; i < kernels::kSpanOpCount; ++i) {
      const auto op = static_cast<SpanOp>(i);
      const kernels::PixelModelFn model = kernels::GetPixelModel(op);
      // The third entry is opacity 64, or a shift of 2 for the shift operations.
      const OpParams params = ParamsFor(op, random)[2];
      // Up to 19 covers each remainder for registers of 4 and 8 pixels, with none, one or two
      // whole registers of 8 before it.
      for (int n = 1; n <= 19; ++n) {
        std::vector<std::uint32_t> d(static_cast<std::size_t>(n));
        std::vector<std::uint32_t> s(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
          d[k] = kernel_test::RandomPixel(random);
          s[k] = kernel_test::RandomPixel(random);
        }
        // Eight guard pixels hold a full 8-pixel store begun at the last pixel: it ends at n + 6,
        // still inside the vector, so the overrun is reported rather than corrupting the heap.
        std::vector<std::uint32_t> fast(static_cast<std::size_t>(n) + 8, kGuard);
        std::copy(d.begin(), d.end(), fast.begin());
        set.spans[i](fast.data(), s.data(), n, params);
        for (int k = 0; k < n; ++k) {
          EXPECT_EQ(fast[k], model(d[k], s[k], params))
              << kernels::GetSpanOpName(op) << " " << GetKernelImplementationName(impl) << " n " << n << " at " << k;
        }
        for (std::size_t k = static_cast<std::size_t>(n); k < fast.size(); ++k) {
          EXPECT_EQ(fast[k], kGuard) << kernels::GetSpanOpName(op) << " " << GetKernelImplementationName(impl) << " n "
                                     << n << " wrote past the end at " << k;
        }
      }
    }
  }
}

}  // namespace

#endif

// The quad and transition kernels on an 800x600 frame, beside pixman and memcpy on the same buffers in the same
// run: QuadBlitAlpha over a rotated full-screen quad vs pixman's nearest affine OVER, QuadBlitBilinear vs pixman's
// bilinear affine SRC, CrossFadeBlit vs memcpy of the frame (the ratio compares times; bytes_per_second compares
// memory bandwidth, four frames moved against two). Ours run through the public functions on the path
// this machine's settings give, once per implementation (/0 scalar models, /1 SSE2, /2 AVX2; an implementation the
// machine lacks falls back).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelImplementation.h"
#include "03-image/kernels/QuadKernels.h"
#include "03-image/kernels/TransitionKernels.h"
#include "bench/03-image/KernelBenchSupport.h"
#include "support/RatioReporter.h"

namespace {

using kernel_bench::ImplementationChoice;
using kernel_bench::Picture;
using kernel_bench::Wrap;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The quad: the picture turned by this angle about the frame's centre, grown so that it covers the frame.
constexpr double kAngle = 0.2;
constexpr double kScale = 1.25;

struct Frame {
  CPixelBuffer src = Picture(kWidth, kHeight, 1);
  CPixelBuffer second = Picture(kWidth, kHeight, 3);
  CPixelBuffer dst = Picture(kWidth, kHeight, 2);
  QuadPoint p[4];
  TexturePoint q[4];
  TexturedQuadDrawParams quad;

  Frame() {
    // Half the cross-fade's pixel pairs share their colour, as unchanged areas of two scenes do.
    for (std::size_t i = 0; i < second.GetPixelCount(); i += 2) {
      second.GetPixels()[i] = src.GetPixels()[i];
    }
    const double cx = kWidth / 2.0;
    const double cy = kHeight / 2.0;
    const double xs[4] = {-cx, cx, cx, -cx};
    const double ys[4] = {-cy, -cy, cy, cy};
    for (int i = 0; i < 4; ++i) {
      const double x = (xs[i] * std::cos(kAngle) - ys[i] * std::sin(kAngle)) * kScale + cx;
      const double y = (xs[i] * std::sin(kAngle) + ys[i] * std::cos(kAngle)) * kScale + cy;
      p[i] = QuadPoint{static_cast<std::int32_t>(x * 65536), static_cast<std::int32_t>(y * 65536)};
    }
    q[0] = {0, 0};
    q[1] = {kWidth * 65536 - 1, 0};
    q[2] = {kWidth * 65536 - 1, kHeight * 65536 - 1};
    q[3] = {0, kHeight * 65536 - 1};
    quad.destination = &dst;
    quad.source = &src;
    quad.p0 = &p[0];
    quad.p1 = &p[1];
    quad.p2 = &p[2];
    quad.p3 = &p[3];
    quad.q0 = &q[0];
    quad.q1 = &q[1];
    quad.q2 = &q[2];
    quad.q3 = &q[3];
  }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

// Bytes per second count every frame the kernel reads or writes: the cross-fade's two sources and the destination
// read and written (four frames) against memcpy's two, so that the two show their memory bandwidth side by side.
void SetFrameBytes(benchmark::State& state, int frames = 1) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4 * frames);
}

// Pixman draws the same turned picture: its transform maps destination to source, the inverse of the quad's.
void PixmanTurned(benchmark::State& state, pixman_op_t op, pixman_filter_t filter) {
  Frame& f = TheFrame();
  pixman_image_t* src = Wrap(f.src);
  pixman_image_t* dst = Wrap(f.dst);
  const double c = std::cos(-kAngle) / kScale;
  const double s = std::sin(-kAngle) / kScale;
  const double cx = kWidth / 2.0;
  const double cy = kHeight / 2.0;
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  t.matrix[0][0] = pixman_double_to_fixed(c);
  t.matrix[0][1] = pixman_double_to_fixed(-s);
  t.matrix[0][2] = pixman_double_to_fixed(cx - c * cx + s * cy);
  t.matrix[1][0] = pixman_double_to_fixed(s);
  t.matrix[1][1] = pixman_double_to_fixed(c);
  t.matrix[1][2] = pixman_double_to_fixed(cy - s * cx - c * cy);
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, filter, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
  for (auto _ : state) {
    pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetFrameBytes(state);
}

void BM_QuadBlitAlpha(benchmark::State& state) {
  ImplementationChoice choice(state);
  Frame& f = TheFrame();
  for (auto _ : state) {
    QuadBlitAlpha(f.quad);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}
BENCHMARK(BM_QuadBlitAlpha)->DenseRange(0, 2);

void BM_PixmanAffineOver(benchmark::State& state) { PixmanTurned(state, PIXMAN_OP_OVER, PIXMAN_FILTER_NEAREST); }
BENCHMARK(BM_PixmanAffineOver);

void BM_QuadBlitBilinear(benchmark::State& state) {
  ImplementationChoice choice(state);
  Frame& f = TheFrame();
  for (auto _ : state) {
    QuadBlitBilinear(f.quad);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}
BENCHMARK(BM_QuadBlitBilinear)->DenseRange(0, 2);

void BM_PixmanBilinearAffine(benchmark::State& state) { PixmanTurned(state, PIXMAN_OP_SRC, PIXMAN_FILTER_BILINEAR); }
BENCHMARK(BM_PixmanBilinearAffine);

void BM_CrossFadeBlit(benchmark::State& state) {
  ImplementationChoice choice(state);
  Frame& f = TheFrame();
  for (auto _ : state) {
    CrossFadeBlit(f.dst, 0, 0, f.src, nullptr, nullptr, f.second, 0, 0, 0.4);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state, 4);
}
BENCHMARK(BM_CrossFadeBlit)->DenseRange(0, 2);

void BM_Memcpy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    std::memcpy(f.dst.GetPixels(), f.src.GetPixels(), f.src.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state, 2);
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* impl : {"/0", "/1", "/2"}) {
    pairs.emplace_back(std::string("BM_QuadBlitAlpha") + impl, "BM_PixmanAffineOver");
    pairs.emplace_back(std::string("BM_QuadBlitBilinear") + impl, "BM_PixmanBilinearAffine");
    pairs.emplace_back(std::string("BM_CrossFadeBlit") + impl, "BM_Memcpy");
  }
  return RunBenchmarksWithRatios(argc, argv, pairs);
}

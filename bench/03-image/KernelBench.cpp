// The hot kernels on an 800x600 frame, beside memcpy and pixman on the same buffers in the same run: BlitCopy vs
// memcpy, BlitAlpha vs pixman OVER, BlitAdd vs pixman ADD, StretchBlitBilinear 1.5x vs pixman's bilinear scaler.
// Ours run through the public functions on the path this machine's settings give (SSE or MMX), once per
// implementation (/0 scalar models, /1 SSE2, /2 AVX2; an implementation the machine lacks falls back).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/AddKernels.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/KernelImplementation.h"
#include "03-image/kernels/NormalKernels.h"
#include "bench/03-image/KernelBenchSupport.h"
#include "support/RatioReporter.h"

namespace {

using kernel_bench::ImplementationChoice;
using kernel_bench::Picture;
using kernel_bench::Wrap;

// Times our copy, alpha, additive and bilinear stretch kernels, and memcpy or pixman doing the
// matching work. All the benchmarks share one lazily built set of buffers, and the destination is
// not refilled between iterations or benchmarks, so each blend starts from what the previous one
// left. Runs of our kernels select an implementation from the benchmark argument and put the
// earlier one back when they finish. The pixman runs wrap the same pixel memory instead of copying
// it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Frame {
  CPixelBuffer src = Picture(kWidth, kHeight, 1);
  CPixelBuffer dst = Picture(kWidth, kHeight, 2);
  CPixelBuffer big;
  // The stretch target is 1200 x 900. src and dst are already filled here, since member
  // initialisers run before the constructor body; their different seeds keep the two pictures from
  // being equal.
  Frame() { big.Create(kWidth * 3 / 2, kHeight * 3 / 2); }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void SetFrameBytes(benchmark::State& state, int w, int h) {
  // Call this after the timing loop, when the iteration count is final. One 800 x 600 frame is
  // 1,920,000 bytes, so the total passes the 32-bit signed range after 1,118 iterations; the cast
  // comes first to keep the whole product in 64 bits.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * w * h * 4);
}

// One of ours over the whole frame, at (0, 0).
void RunBlit(benchmark::State& state,
             void (*blit)(const CPixelBuffer&, const CRect*, CPixelBuffer&, int, int, const CRect*)) {
  // Must outlive the loop, because its destructor restores the previous implementation. It reads
  // the first benchmark argument, so every benchmark that comes through here has to be registered
  // with one, as DenseRange(0, 2) does.
  ImplementationChoice choice(state);
  Frame& f = TheFrame();
  for (auto _ : state) {
    blit(f.src, nullptr, f.dst, 0, 0, nullptr);
    // Makes the compiler treat the written pixels as observed, so that it cannot drop or merge the
    // work of successive iterations.
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state, kWidth, kHeight);
}

void BM_BlitCopy(benchmark::State& state) { RunBlit(state, BlitCopy); }
BENCHMARK(BM_BlitCopy)->DenseRange(0, 2);

void BM_Memcpy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    // Copies the frame as one contiguous block: 480,000 pixels of 4 bytes.
    std::memcpy(f.dst.GetPixels(), f.src.GetPixels(), f.src.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state, kWidth, kHeight);
}
BENCHMARK(BM_Memcpy);

void BM_BlitAlpha(benchmark::State& state) { RunBlit(state, BlitAlpha); }
BENCHMARK(BM_BlitAlpha)->DenseRange(0, 2);

void BM_BlitAdd(benchmark::State& state) { RunBlit(state, BlitAdd); }
BENCHMARK(BM_BlitAdd)->DenseRange(0, 2);

void PixmanComposite(benchmark::State& state, pixman_op_t op) {
  Frame& f = TheFrame();
  // The wrappers are made outside the loop, so their creation is not timed. Releasing them
  // afterwards frees only pixman's image objects; the pixels still belong to the frame.
  pixman_image_t* src = Wrap(f.src);
  pixman_image_t* dst = Wrap(f.dst);
  for (auto _ : state) {
    pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetFrameBytes(state, kWidth, kHeight);
}

void BM_PixmanOver(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_OVER); }
BENCHMARK(BM_PixmanOver);

void BM_PixmanAdd(benchmark::State& state) { PixmanComposite(state, PIXMAN_OP_ADD); }
BENCHMARK(BM_PixmanAdd);

void BM_StretchBlitBilinear(benchmark::State& state) {
  ImplementationChoice choice(state);
  Frame& f = TheFrame();
  for (auto _ : state) {
    StretchBlitBilinear(f.big, nullptr, f.src, nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  // Counts the enlarged output, 1200 x 900 x 4 = 4,320,000 bytes per iteration, not the smaller
  // source.
  SetFrameBytes(state, f.big.GetWidth(), f.big.GetHeight());
}
BENCHMARK(BM_StretchBlitBilinear)->DenseRange(0, 2);

void BM_PixmanBilinear(benchmark::State& state) {
  Frame& f = TheFrame();
  pixman_image_t* src = Wrap(f.src);
  pixman_image_t* dst = Wrap(f.big);
  pixman_transform_t scale;
  // A pixman transform maps destination to source, so enlarging by 1.5 takes a factor of 2/3:
  // destination x = 600 reads around source x = 400.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(2.0 / 3.0), pixman_double_to_fixed(2.0 / 3.0));
  pixman_image_set_transform(src, &scale);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Near the far edge the filter reaches past the source: the last destination centre, 1199.5,
  // maps to about 799.67, beyond the last source centre at 799.5. Padding repeats the edge pixel
  // there, where pixman would otherwise blend in transparency.
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, f.big.GetWidth(), f.big.GetHeight());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetFrameBytes(state, f.big.GetWidth(), f.big.GetHeight());
}
BENCHMARK(BM_PixmanBilinear);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // DenseRange appends the argument to the benchmark name, hence the suffixes. The baselines take
  // no argument, so one baseline result serves all three implementations.
  for (const char* impl : {"/0", "/1", "/2"}) {
    pairs.emplace_back(std::string("BM_BlitCopy") + impl, "BM_Memcpy");
    pairs.emplace_back(std::string("BM_BlitAlpha") + impl, "BM_PixmanOver");
    pairs.emplace_back(std::string("BM_BlitAdd") + impl, "BM_PixmanAdd");
    pairs.emplace_back(std::string("BM_StretchBlitBilinear") + impl, "BM_PixmanBilinear");
  }
  return RunBenchmarksWithRatios(argc, argv, pairs);
}

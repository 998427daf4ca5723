// One 800x600 frame of the pixel-heavy transitions (DitherRandom, DitherRegular and ShakeRect at 0.5, Mosaic at 0.1)
// drawn as a Transform draws its node, beside a plain BlitCopy and pixman's OVER of the same area in the same run.
// The picture is opaque, as a background picture is; the transitions run on the path this machine's settings give,
// and again piece by piece (the road the batched ones replace).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <string>
#include <utility>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/NormalKernels.h"
#include "10-action/transition/TransitionTable.h"
#include "bench/03-image/KernelBenchSupport.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Frame {
  CPixelBuffer src = kernel_bench::Picture(kWidth, kHeight, 1);
  CPixelBuffer dst = kernel_bench::Picture(kWidth, kHeight, 2);

  Frame() {
    for (std::size_t i = 0; i < src.GetPixelCount(); ++i) {
      src.GetPixels()[i] |= 0xFF000000u;
    }
    src.SetHasAlpha(false);
  }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void SetFrameBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

// piecewise: the road of one draw per piece and pixel, which the batched roads stand in for with the same pixels.
void RunTransition(benchmark::State& state, const char* name, double progress, bool piecewise = false) {
  Frame& f = TheFrame();
  const TransitionFunc function = FindTransition(name);
  const CRect clip{0, 0, kWidth, kHeight};
  CTransitionRequest request;
  request.destination = &f.dst;
  request.picture = &f.src;
  request.clip = &clip;
  request.progress = progress;
  CTransitionContext context;
  context.seed = 1234;
  context.piecewise = piecewise;
  for (auto _ : state) {
    function(context, request);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}

void BM_DitherRandom(benchmark::State& state) { RunTransition(state, "DitherRandom", 0.5); }
BENCHMARK(BM_DitherRandom);
void BM_DitherRegular(benchmark::State& state) { RunTransition(state, "DitherRegular", 0.5); }
BENCHMARK(BM_DitherRegular);
void BM_ShakeRect(benchmark::State& state) { RunTransition(state, "ShakeRect", 0.5); }
BENCHMARK(BM_ShakeRect);
void BM_Mosaic(benchmark::State& state) { RunTransition(state, "Mosaic", 0.1); }
BENCHMARK(BM_Mosaic);

void BM_DitherRandomPiecewise(benchmark::State& state) { RunTransition(state, "DitherRandom", 0.5, true); }
BENCHMARK(BM_DitherRandomPiecewise);
void BM_DitherRegularPiecewise(benchmark::State& state) { RunTransition(state, "DitherRegular", 0.5, true); }
BENCHMARK(BM_DitherRegularPiecewise);
void BM_ShakeRectPiecewise(benchmark::State& state) { RunTransition(state, "ShakeRect", 0.5, true); }
BENCHMARK(BM_ShakeRectPiecewise);
void BM_MosaicPiecewise(benchmark::State& state) { RunTransition(state, "Mosaic", 0.1, true); }
BENCHMARK(BM_MosaicPiecewise);

void BM_BlitCopy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    BlitCopy(f.src, nullptr, f.dst, 0, 0, nullptr);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}
BENCHMARK(BM_BlitCopy);

void BM_PixmanOver(benchmark::State& state) {
  Frame& f = TheFrame();
  pixman_image_t* src = kernel_bench::Wrap(f.src);
  pixman_image_t* dst = kernel_bench::Wrap(f.dst);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetFrameBytes(state);
}
BENCHMARK(BM_PixmanOver);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string name : {"BM_DitherRandom", "BM_DitherRegular", "BM_ShakeRect", "BM_Mosaic"}) {
    pairs.emplace_back(name, "BM_BlitCopy");
    pairs.emplace_back(name, "BM_PixmanOver");
    pairs.emplace_back(name + "Piecewise", "BM_BlitCopy");
    pairs.emplace_back(name, name + "Piecewise");
  }
  return RunBenchmarksWithRatios(argc, argv, pairs);
}

// The blur passes at radius 8 over an 800x600 picture with alpha, beside memcpy of the same frame in the same run:
// each pass reads the source once and writes the destination once, so memcpy's time is the floor it is held to.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/BlurKernels.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRadius = 8;

struct Frame {
  CPixelBuffer src;
  CPixelBuffer dst;
  Frame() {
    src.Create(kWidth, kHeight);
    src.SetHasAlpha(true);
    std::mt19937 random(1);
    for (std::size_t i = 0; i < src.GetPixelCount(); ++i) {
      // Glyph-like: a quarter of the pixels transparent.
      src.GetPixels()[i] = random() % 4 == 0 ? 0 : static_cast<std::uint32_t>(random());
    }
    dst.Create(kWidth + 2 * kRadius, kHeight + 2 * kRadius);
  }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void RunPass(benchmark::State& state,
             void (*pass)(CPixelBuffer&, int, int, const CPixelBuffer&, const CRect*, int, int)) {
  Frame& f = TheFrame();
  const int flags = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pass(f.dst, kRadius, kRadius, f.src, nullptr, kRadius, flags);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    std::memcpy(f.dst.GetPixels(), f.src.GetPixels(), f.src.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_Memcpy);

void BM_BlurBoxH(benchmark::State& state) { RunPass(state, BlurBoxH); }
void BM_BlurBoxV(benchmark::State& state) { RunPass(state, BlurBoxV); }
void BM_BlurTentH(benchmark::State& state) { RunPass(state, BlurTentH); }
void BM_BlurTentV(benchmark::State& state) { RunPass(state, BlurTentV); }
void BM_BlurTent2H(benchmark::State& state) { RunPass(state, BlurTent2H); }
void BM_BlurTent2V(benchmark::State& state) { RunPass(state, BlurTent2V); }
// /0 within the picture, /255 expanded by the radius.
BENCHMARK(BM_BlurBoxH)->Arg(0)->Arg(kBlurExpand);
BENCHMARK(BM_BlurBoxV)->Arg(0)->Arg(kBlurExpand);
BENCHMARK(BM_BlurTentH)->Arg(0)->Arg(kBlurExpand);
BENCHMARK(BM_BlurTentV)->Arg(0)->Arg(kBlurExpand);
BENCHMARK(BM_BlurTent2H)->Arg(0)->Arg(kBlurExpand);
BENCHMARK(BM_BlurTent2V)->Arg(0)->Arg(kBlurExpand);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* pass :
       {"BM_BlurBoxH", "BM_BlurBoxV", "BM_BlurTentH", "BM_BlurTentV", "BM_BlurTent2H", "BM_BlurTent2V"}) {
    for (const char* flags : {"/0", "/255"}) {
      pairs.emplace_back(std::string(pass) + flags, "BM_Memcpy");
    }
  }
  return RunBenchmarksWithRatios(argc, argv, pairs);
}

// The still effect filters over an 800x600 frame, beside memcpy of the same frame in the same run: each filter reads
// and writes every pixel once, in place, so memcpy's time is the floor it is held to.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/effect/CColorMapEffect.h"
#include "09-scene/node/effect/CPixelFilterEffect.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Frame {
  CPixelBuffer src;
  CPixelBuffer dst;
  std::vector<std::uint32_t> map;
  Frame() : map(256) {
    src.Create(kWidth, kHeight);
    dst.Create(kWidth, kHeight);
    std::mt19937 random(1);
    for (std::size_t i = 0; i < src.GetPixelCount(); ++i) {
      src.GetPixels()[i] = static_cast<std::uint32_t>(random());
    }
    std::memcpy(dst.GetPixels(), src.GetPixels(), src.GetPixelCount() * 4);
    for (std::uint32_t i = 0; i < 256; ++i) {
      map[i] = 0xFF000000u | (255 - i) << 16 | i << 8 | i / 2;
    }
  }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void SetFrameBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    std::memcpy(f.dst.GetPixels(), f.src.GetPixels(), f.src.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}
BENCHMARK(BM_Memcpy);

// The filters work in place; the frame they keep rewriting stays a frame of the same size.
void RunFilter(benchmark::State& state, PixelFilter filter) {
  Frame& f = TheFrame();
  const CRect all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    ApplyPixelFilter(filter, f.dst, all);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}

void BM_Monochrome(benchmark::State& state) { RunFilter(state, PixelFilter::kMonochrome); }
void BM_TVRaster(benchmark::State& state) { RunFilter(state, PixelFilter::kTVRaster); }
BENCHMARK(BM_Monochrome);
BENCHMARK(BM_TVRaster);

// /255 replaces every pixel, /128 mixes half and half.
void BM_ColorMap(benchmark::State& state) {
  Frame& f = TheFrame();
  const CRect all{0, 0, kWidth, kHeight};
  const int a = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(f.dst.GetPixels(), f.src.GetPixels(), f.src.GetPixelCount() * 4);
    state.ResumeTiming();
    ApplyColorMap(f.dst, all, f.map.data(), 77, 28, 151, a);
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}
BENCHMARK(BM_ColorMap)->Arg(255)->Arg(128);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_Monochrome", "BM_Memcpy"},
                                  {"BM_TVRaster", "BM_Memcpy"},
                                  {"BM_ColorMap/255", "BM_Memcpy"},
                                  {"BM_ColorMap/128", "BM_Memcpy"}});
}

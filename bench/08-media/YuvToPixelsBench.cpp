// The movie colour conversion of an 800x600 4:2:0 frame into 32-bit pixels, beside FFmpeg's sws_scale doing the
// same conversion (YUV 4:2:0 to BGRA, point sampling of the chroma) on the same planes in the same run, and our plain
// one-pixel-at-a-time road that the eight-pixel one must equal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/YuvToPixels.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One 4:2:0 picture: 480,000 luma samples, and 400x300 = 120,000 for each chroma plane, since one
// chroma sample serves a 2x2 block of pixels.
struct Frame {
  std::vector<std::uint8_t> y = std::vector<std::uint8_t>(kWidth * kHeight);
  std::vector<std::uint8_t> u = std::vector<std::uint8_t>(kWidth * kHeight / 4);
  std::vector<std::uint8_t> v = std::vector<std::uint8_t>(kWidth * kHeight / 4);
  CPixelBuffer target;
  Frame() {
    // The fixed seed gives the same samples in every run, so timings compare between runs. The
    // planes draw from one generator in turn, so their order decides the values.
    std::mt19937 random(7);
    for (auto* plane : {&y, &u, &v}) {
      for (std::uint8_t& sample : *plane) {
        // The remainder is 0 to 219, which gives samples from 16 to 235.
        sample = static_cast<std::uint8_t>(16 + random() % 220);
      }
    }
    target.Create(kWidth, kHeight);
  }
};

Frame& TheFrame() {
  // Built on the first call and then shared, so the conversions read the same planes and write the
  // same target. Callers fetch it before their timed loop, which keeps the filling out of the
  // measurement.
  static Frame frame;
  return frame;
}

void ConvertFrames(benchmark::State& state, YuvRoad road) {
  Frame& f = TheFrame();
  // The picture only points into the shared frame's planes. Their rows are packed without padding,
  // so a row step equals the plane's width: 800 for luma, 400 for chroma.
  const YuvPicture picture{{f.y.data(), kWidth, kHeight, kWidth},
                           {f.u.data(), kWidth / 2, kHeight / 2, kWidth / 2},
                           {f.v.data(), kWidth / 2, kHeight / 2, kWidth / 2}};
  for (auto _ : state) {
    ConvertYuvToPixels(picture, f.target, 0, 0, road);
    benchmark::ClobberMemory();
  }
  // An item is one pixel, 480,000 per iteration, counted the same way in BM_SwsScale so that the
  // rates compare.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
void BM_ConvertYuvToPixels(benchmark::State& state) { ConvertFrames(state, YuvRoad::kFastest); }
BENCHMARK(BM_ConvertYuvToPixels);
void BM_ConvertYuvToPixelsPlain(benchmark::State& state) { ConvertFrames(state, YuvRoad::kPlain); }
BENCHMARK(BM_ConvertYuvToPixelsPlain);

void BM_SwsScale(benchmark::State& state) {
  Frame& f = TheFrame();
  // Source and output sizes are equal, so only the format changes. BGRA names the bytes in memory
  // order, which on a little-endian processor is a 32-bit pixel with alpha in the top byte.
  SwsContext* context = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_POINT,
                                       nullptr, nullptr, nullptr);
  const std::uint8_t* planes[3] = {f.y.data(), f.u.data(), f.v.data()};
  const int strides[3] = {kWidth, kWidth / 2, kWidth / 2};
  std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(f.target.GetPixels())};
  // Strides are in bytes, and a pixel has four: 3,200 per row.
  const int outStride[1] = {kWidth * 4};
  for (auto _ : state) {
    // Row 0 and kHeight rows hand over the whole picture as a single slice.
    sws_scale(context, planes, strides, 0, kHeight, out, outStride);
    benchmark::ClobberMemory();
  }
  sws_freeContext(context);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_SwsScale);

}  // namespace

int main(int argc, char** argv) {
  // The pairs refer to benchmarks by their registered names, so renaming a function means changing
  // its string here too.
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_ConvertYuvToPixels", "BM_SwsScale"},
                                  {"BM_ConvertYuvToPixelsPlain", "BM_SwsScale"},
                                  {"BM_ConvertYuvToPixels", "BM_ConvertYuvToPixelsPlain"}});
}

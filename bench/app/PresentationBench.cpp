// Presenting the 800x600 back buffer into a 1920x1080 client area with bilinear scaling, per frame: the scaler
// alone and the window's whole presentation (scale buffer, copy into the headless window), beside pixman's
// bilinear scaling of the same buffers.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "app/Window.h"
#include "image/core/PixelBuffer.h"
#include "image/display/PresentScaler.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kSourceWidth = 800;
constexpr int kSourceHeight = 600;
constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;

// Writes opaque pixels whose channels wrap at 256, so neighbouring pixels differ and the scaler
// has real blending to do. At x = 40, y = 100 red is 280 & 0xFF = 0x18, green 300 & 0xFF = 0x2C
// and blue 0x8C, giving 0xFF182C8C.
void FillPattern(CPixelBuffer& buffer) {
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    for (int x = 0; x < buffer.GetWidth(); ++x) {
      buffer.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                         static_cast<std::uint32_t>((y * 3) & 0xFF) << 8 | static_cast<std::uint32_t>((x + y) & 0xFF);
    }
  }
}

void BM_StretchBilinear(benchmark::State& state) {
  CPixelBuffer source, target;
  source.Create(kSourceWidth, kSourceHeight);
  target.Create(kOutputWidth, kOutputHeight);
  FillPattern(source);
  const CRectF all{0, 0, kOutputWidth, kOutputHeight};
  // The clip covers the whole target, so every output pixel counts towards the time.
  const CRect clip{0, 0, kOutputWidth, kOutputHeight};
  for (auto _ : state) {
    StretchForPresentation(target, all, source, clip, true);
    benchmark::DoNotOptimize(target.GetPixels());
  }
}
BENCHMARK(BM_StretchBilinear)->Unit(benchmark::kMillisecond);

void BM_PresentFrame(benchmark::State& state) {
  // Declared before the window, so it is destroyed after it and outlives every use the window
  // makes of it.
  platform::ScopedHeadlessWindowSystem system;
  system.SetDesktop(2560, 1440);
  CWindowParams params;
  params.className = "BENCH";
  params.clientWidth = kOutputWidth;
  params.clientHeight = kOutputHeight;
  params.logicalWidth = kSourceWidth;
  params.logicalHeight = kSourceHeight;
  CWindow window;
  window.Create(params);
  window.ResizeScaleBuffer(kOutputWidth, kOutputHeight);
  CPixelBuffer back;
  back.Create(kSourceWidth, kSourceHeight);
  FillPattern(back);
  for (auto _ : state) {
    window.Present(nullptr, back);
    // Flushed inside the loop, so each iteration pays for its own presentation and none is left
    // over for the next.
    system.FlushPresentation();
  }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond);

void BM_PixmanBilinear(benchmark::State& state) {
  CPixelBuffer source, target;
  source.Create(kSourceWidth, kSourceHeight);
  target.Create(kOutputWidth, kOutputHeight);
  FillPattern(source);
  // Pixman works directly on the buffers' pixels without copying them. The stride is in bytes, 800
  // * 4 = 3200 here, which relies on rows following each other without padding.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceWidth, kSourceHeight,
                                                 source.GetPixels(), kSourceWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kOutputWidth, kOutputHeight,
                                                 target.GetPixels(), kOutputWidth * 4);
  pixman_transform_t transform;
  // A pixman transform maps output positions back to the source, so the factors are source over
  // output: 800 / 1920 = 0.4167 across and 600 / 1080 = 0.5556 down.
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(kSourceWidth) / kOutputWidth),
                              pixman_double_to_fixed(static_cast<double>(kSourceHeight) / kOutputHeight));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Output centres near the right and bottom edges fall beyond the last source centre (1919.5 *
  // 0.4167 is about 799.8, past 799.5). Padding repeats the edge pixel there; without it
  // transparent black would blend in.
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kOutputWidth, kOutputHeight);
    benchmark::DoNotOptimize(target.GetPixels());
  }
  // Releases only the pixman images; the pixels belong to the two buffers, which outlive them.
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanBilinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both measurements are divided by pixman's time, so a ratio above 1 means slower than pixman.
  // The strings must equal the registered benchmark names.
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_StretchBilinear", "BM_PixmanBilinear"}, {"BM_PresentFrame", "BM_PixmanBilinear"}});
}

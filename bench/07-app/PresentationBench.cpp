// Presenting the 800x600 back buffer into a 1920x1080 client area with bilinear scaling, per frame: the software
// scaler alone and the window's whole presentation without a display (scale buffer, copy into the headless
// window), beside pixman's bilinear scaling of the same buffers; and the presentation through SDL, whose renderer
// scales (the whole frame, and a frame whose changed rectangle covers 23 % of the picture), in processor time of the
// whole process and of the calling thread. The SDL benchmarks need a desktop of at least 1920x1080, for example
// xvfb-run -a -s "-screen 0 2560x1440x24" (there the renderer draws with the processor, on other threads).
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <time.h>

#include <ctime>
#include <memory>

#include "01-platform/headless/HeadlessWindowSystem.h"
#include "01-platform/sdl/SdlWindowSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/PresentScaler.h"
#include "07-app/Window.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kSourceWidth = 800;
constexpr int kSourceHeight = 600;
constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;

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
  const CRect clip{0, 0, kOutputWidth, kOutputHeight};
  for (auto _ : state) {
    StretchForPresentation(target, all, source, clip, true);
    benchmark::DoNotOptimize(target.GetPixels());
  }
}
BENCHMARK(BM_StretchBilinear)->Unit(benchmark::kMillisecond);

// A window whose 1920x1080 client area shows the 800x600 picture.
CWindowParams BenchWindowParams(const char* className) {
  CWindowParams params;
  params.className = className;
  params.clientWidth = kOutputWidth;
  params.clientHeight = kOutputHeight;
  params.logicalWidth = kSourceWidth;
  params.logicalHeight = kSourceHeight;
  return params;
}

void BM_PresentFrame(benchmark::State& state) {
  platform::ScopedHeadlessWindowSystem system;
  system.SetDesktop(2560, 1440);
  CWindow window;
  window.Create(BenchWindowParams("BENCH"));
  window.ResizeScaleBuffer(kOutputWidth, kOutputHeight);
  CPixelBuffer back;
  back.Create(kSourceWidth, kSourceHeight);
  FillPattern(back);
  for (auto _ : state) {
    window.Present(nullptr, back);
    system.FlushPresentation();
  }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// range(0): the percentage of the picture that changes each frame (100: the whole frame).
void BM_PresentFrameSdl(benchmark::State& state) {
  std::unique_ptr<platform::WindowSystem> system = platform::CreateSdlWindowSystem();
  if (system == nullptr) {
    state.SkipWithError("SDL video does not start here");
    return;
  }
  platform::WindowSystem* previous = platform::SetWindowSystem(system.get());
  {
    CWindow window;
    window.Create(BenchWindowParams("BENCHSDL"));
    system->ShowWindow(window.GetHWND(), platform::SW_SHOW);
    if (window.GetClientSize() != platform::ScreenSize{kOutputWidth, kOutputHeight}) {
      state.SkipWithError("the desktop is smaller than 1920x1080");
    } else {
      // The scale buffer the display-mode code gives a window of this size, for a path that scales in software.
      window.ResizeScaleBuffer(kOutputWidth, kOutputHeight);
      CPixelBuffer back;
      back.Create(kSourceWidth, kSourceHeight);
      FillPattern(back);
      // 23 % of the picture: 400 x 276 of 800 x 600.
      const CRect part{200, 150, 600, 426};
      const bool whole = state.range(0) == 100;
      const std::clock_t processStart = std::clock();
      double uploading = 0.0;  // handing the changed rectangle over
      double flushing = 0.0;   // drawing the frame and showing it (the buffer swap)
      for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        if (whole) {
          window.Present(nullptr, back);
        } else {
          window.Present(&part, back);
        }
        const double presented = ThreadCpuSeconds();
        system->FlushPresentation();
        uploading += presented - start;
        flushing += ThreadCpuSeconds() - presented;
      }
      const double frames = static_cast<double>(state.iterations());
      state.counters["process_cpu_ms_per_frame"] =
          static_cast<double>(std::clock() - processStart) / CLOCKS_PER_SEC * 1000.0 / frames;
      state.counters["thread_cpu_ms_per_frame"] = (uploading + flushing) * 1000.0 / frames;
      state.counters["present_ms"] = uploading * 1000.0 / frames;
      state.counters["flush_ms"] = flushing * 1000.0 / frames;
    }
  }
  platform::SetWindowSystem(previous);
}
BENCHMARK(BM_PresentFrameSdl)->Arg(100)->Arg(23)->Unit(benchmark::kMillisecond);

void BM_PixmanBilinear(benchmark::State& state) {
  CPixelBuffer source, target;
  source.Create(kSourceWidth, kSourceHeight);
  target.Create(kOutputWidth, kOutputHeight);
  FillPattern(source);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceWidth, kSourceHeight, source.GetPixels(), kSourceWidth * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kOutputWidth, kOutputHeight, target.GetPixels(), kOutputWidth * 4);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(kSourceWidth) / kOutputWidth),
                              pixman_double_to_fixed(static_cast<double>(kSourceHeight) / kOutputHeight));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kOutputWidth, kOutputHeight);
    benchmark::DoNotOptimize(target.GetPixels());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanBilinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_StretchBilinear", "BM_PixmanBilinear"},
                                  {"BM_PresentFrame", "BM_PixmanBilinear"},
                                  {"BM_PresentFrameSdl/100", "BM_PixmanBilinear"},
                                  {"BM_PresentFrameSdl/23", "BM_PixmanBilinear"}});
}

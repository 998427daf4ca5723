// One frame of a scrolled back log: a static text of 2,000 two-line entries (the glyphs already in the glyph cache,
// the entries in view laid out) drawn at a scroll position deep in the list, and the same frame with the list
// scrolled by a band per iteration, which lays out the entries that come into view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FontSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "11-textnodes/CStaticText.h"

namespace {

constexpr int kItems = 2000;
constexpr int kStep = 48;  // two lines of 16-pixel glyphs and the gap

std::unique_ptr<CStaticText> MakeList() {
  auto node = std::make_unique<CStaticText>(0, 0, 0, 760, 0);
  CFontStyle face;
  face.face = "G";
  face.size = 16;
  face.color = 0xFFFFFFFFu;
  node->SetItemFace(0, face);
  const std::string line =
      platform::Utf8ToCp932("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い");
  for (int i = 0; i < kItems; ++i) {
    const CRect planned{20, i * kStep, 760, i * kStep + 40};
    node->InsertItem(720, 0, 20, i * kStep, line + line, &planned, 0, i);
  }
  node->Reset();
  node->Start();
  return node;
}

CTransform2D Scrolled(double y) {
  CTransform2D t;
  t.Translate(0.0, -y);
  t.translationOnly = true;
  return t;
}

void BM_StaticTextFrameWarm(benchmark::State& state) {
  platform::SetFontSystem(&platform::GetDesktopFontSystem());
  auto node = MakeList();
  CPixelBuffer target;
  target.CreateFilled(800, 600, 0xFF000000u);
  const CTransform2D scroll = Scrolled(kItems / 2 * kStep);
  const CRect screen = target.GetBounds();
  node->PrepareItems(scroll, &screen);
  node->DrawSelf(target, scroll, screen, 1);
  for (auto _ : state) {
    node->DrawSelf(target, scroll, screen, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StaticTextFrameWarm)->Unit(benchmark::kMicrosecond);

void BM_StaticTextScrollByBand(benchmark::State& state) {
  platform::SetFontSystem(&platform::GetDesktopFontSystem());
  auto node = MakeList();
  CPixelBuffer target;
  target.CreateFilled(800, 600, 0xFF000000u);
  const CRect screen = target.GetBounds();
  double y = 0.0;
  for (auto _ : state) {
    node->DrawSelf(target, Scrolled(y), screen, 1);
    y += CStaticText::kBandHeight;
    if (y > kItems * kStep) {
      state.PauseTiming();
      node = MakeList();
      y = 0.0;
      state.ResumeTiming();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StaticTextScrollByBand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

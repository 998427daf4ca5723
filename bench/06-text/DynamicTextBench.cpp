// Frame time of a 300-glyph message window typing out: each frame advances 16 ms and draws the reached glyphs into
// an 800x600 picture. "Bang" moves every glyph through its effect; "Splash" with an outline of 8 also draws each
// glyph's outline under it. Glyphs come from the desktop fonts, rendered once when the block arrives.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FontSystem.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "11-textnodes/CDynamicText.h"

namespace {

constexpr int kGlyphs = 300;
constexpr std::uint32_t kFrameMs = 16;

std::string Message() {
  const std::string line = platform::Utf8ToCp932("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");
  std::string text;
  int glyphs = 0;
  while (glyphs < kGlyphs) {
    for (std::size_t i = 0; i + 1 < line.size() && glyphs < kGlyphs; i += 2, ++glyphs) {
      text.append(line, i, 2);
    }
  }
  return text;
}

void TypeMessage(benchmark::State& state, std::int32_t effect, std::uint32_t outline) {
  platform::SetFontSystem(&platform::GetDesktopFontSystem());
  auto node = std::make_unique<CDynamicText>(0, 760, 0);
  CDynamicText::Settings& s = node->GetSettings();
  s.layout.wrap = true;
  s.baseStyle.size = 24;
  s.baseStyle.color = 0xFFFFFFFFu;
  s.baseStyle.effect = effect;
  s.baseStyle.interval = 5;
  s.baseStyle.speed = 300;
  s.glyphMode = 3;
  s.outlineColor = outline;
  s.outlineThickness = 8;
  node->Reset();
  node->Start();
  node->AddText(Message(), "");
  CPixelBuffer target;
  target.CreateFilled(800, 600, 0xFF000000u);
  const CRect clip = target.GetBounds();
  const CTransform2D identity;
  const std::int64_t total = node->GetTotalTypingTime();
  for (auto _ : state) {
    if (node->GetElapsed() >= total) {
      node->StartTyping(0);  // the message types again from its start
    }
    node->Update(kFrameMs);
    node->DrawSelf(target, identity, clip, kDrawKindKernels);
    benchmark::DoNotOptimize(target.GetPixels());
  }
  state.counters["glyphs"] = kGlyphs;
}

void BM_TypingWithBang(benchmark::State& state) { TypeMessage(state, 3, 0); }
void BM_TypingWithSplashAndOutline8(benchmark::State& state) { TypeMessage(state, 13, 0xFF202080u); }

BENCHMARK(BM_TypingWithBang)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingWithSplashAndOutline8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

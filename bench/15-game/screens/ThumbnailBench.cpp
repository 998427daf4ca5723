// The save picture of an 800 x 600 Game layer holding 20 pictures (a full-screen background and 19 of 64 x 64,
// half with alpha): drawn on white at 800 x 600, halved twice and scaled to 80 x 60. Target: under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CNode.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/Thumbnail.h"
#include "support/BenchPictures.h"

namespace {

void AddPicture(CNode& layer, int index, int x, int y, std::unique_ptr<CPixelBuffer> picture) {
  auto image = std::make_unique<CImageNode>(x, y, index, 1, 0);
  image->SetImage(std::move(picture));
  CImageNode* added = image.get();
  layer.AddChildByPath("p" + std::to_string(index), std::move(image));
  added->Reset();
  added->Start();
}

void BM_MakeThumbnail(benchmark::State& state) {
  CNode layer(0, 0, 0);
  layer.Reset();
  layer.Start();
  auto background = std::make_unique<CPixelBuffer>();
  background->CreateFilled(800, 600, 0xFF305070u);
  AddPicture(layer, 0, 0, 0, std::move(background));
  std::mt19937 random(20);
  for (int i = 1; i < 20; ++i) {
    AddPicture(layer, i, static_cast<int>(random() % 736), static_cast<int>(random() % 536),
               BenchPicture(i % 2 == 1, static_cast<std::uint32_t>(i)));
  }
  CPixelBuffer thumbnail;
  for (auto _ : state) {
    MakeThumbnail(layer, thumbnail, CPlayData::kThumbnailWidth, CPlayData::kThumbnailHeight);
    benchmark::DoNotOptimize(thumbnail.GetPixels());
  }
}
BENCHMARK(BM_MakeThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// An 800 x 600 "Layer" buffer holding 50 pictures of 64 x 64 (half with alpha), one of them moving: the partial
// render that repaints only the 100 x 100 tiles the mover touched, beside a full render of the layer. Reported as
// ms per frame and as their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CImageNode.h"
#include "support/BenchPictures.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPictures = 50;

class Layer {
 public:
  Layer() {
    layer_.Reset();
    layer_.Start();
    std::mt19937 random(50);
    for (int i = 0; i < kPictures; ++i) {
      auto image = std::make_unique<CImageNode>(static_cast<int>(random() % (kWidth - 64)),
                                                static_cast<int>(random() % (kHeight - 64)), i, 1, 0);
      image->SetImage(BenchPicture(i % 2 == 1, static_cast<std::uint32_t>(i)));
      CImageNode* added = image.get();
      layer_.AddChildByPath("p" + std::to_string(i), std::move(image));
      added->Reset();
      added->Start();
      if (i == 0) {
        mover_ = added;
      }
    }
    layer_.Render(true);
    layer_.ClearDirty();
  }

  // Moves the one moving picture along a small circle.
  void Step() {
    ++frame_;
    const double angle = frame_ * 0.1;
    mover_->SetPosition(std::floor(300.0 + 12.0 * std::cos(angle)), std::floor(250.0 + 12.0 * std::sin(angle)));
  }

  CBufferNode& Node() { return layer_; }

 private:
  CBufferNode layer_{0, 0, 0, kWidth, kHeight, 0, 0xFF000000u, 1};
  CImageNode* mover_ = nullptr;
  int frame_ = 0;
};

void BM_LayerPartialRender(benchmark::State& state) {
  Layer layer;
  for (auto _ : state) {
    layer.Step();
    layer.Node().Render(false);
    layer.Node().ClearDirty();
    benchmark::DoNotOptimize(layer.Node().GetImage()->GetPixels());
  }
}
BENCHMARK(BM_LayerPartialRender)->Unit(benchmark::kMillisecond);

void BM_LayerFullRender(benchmark::State& state) {
  Layer layer;
  for (auto _ : state) {
    layer.Step();
    layer.Node().Render(true);
    layer.Node().ClearDirty();
    benchmark::DoNotOptimize(layer.Node().GetImage()->GetPixels());
  }
}
BENCHMARK(BM_LayerFullRender)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_LayerPartialRender", "BM_LayerFullRender"}});
}

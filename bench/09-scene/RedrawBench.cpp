// One frame of a stage with 500 pictures of 64 x 64 (half with alpha) over a white screen, 20 of them moving: the
// partial redraw that repaints only the dirty runs, beside a full redraw of the tree and a plain copy of an
// 800x600 frame. Reported as ms per frame and as ratios (the partial redraw should cost at most a quarter of the
// full one), and a frame in which nothing moved.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "support/BenchPictures.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPictures = 500;
constexpr int kMoving = 20;

// The tree and its moving pictures; Step moves them along small circles.
class Scene {
 public:
  Scene() {
    root_.Reset();
    root_.Start();
    std::mt19937 random(500);
    for (int i = 0; i < kPictures; ++i) {
      auto image = std::make_unique<CImageNode>(static_cast<int>(random() % (kWidth - 64)),
                                                static_cast<int>(random() % (kHeight - 64)), i, 1, 0);
      image->SetImage(BenchPicture(i % 2 == 1, static_cast<std::uint32_t>(i)));
      CImageNode* added = image.get();
      root_.AddChildByPath("p" + std::to_string(i), std::move(image));
      added->Reset();
      added->Start();
      if (i % (kPictures / kMoving) == 0) {
        moving_.push_back({added, added->GetPosX(), added->GetPosY()});
      }
    }
  }

  CColorNode& Root() { return root_; }

  // A frame in which nothing moves.
  void Idle() { root_.Prepare(CTransform2D()); }

  void Step() {
    ++frame_;
    for (std::size_t i = 0; i < moving_.size(); ++i) {
      const double angle = (frame_ + static_cast<int>(i) * 7) * 0.1;
      moving_[i].node->SetPosition(std::floor(moving_[i].x + 12.0 * std::cos(angle)),
                                   std::floor(moving_[i].y + 12.0 * std::sin(angle)));
    }
    root_.Prepare(CTransform2D());
  }

 private:
  struct Moving {
    CImageNode* node;
    double x;
    double y;
  };
  CColorNode root_{0, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 1};
  std::vector<Moving> moving_;
  int frame_ = 0;
};

// The scene drawn whole once through the partial redraw, ready for the next frames.
struct PartialRedraw {
  PartialRedraw() {
    redraw.Init(kWidth, kHeight);
    redraw.MarkAllDirty();
    back.Create(kWidth, kHeight);
    Frame();
  }
  void Frame() { redraw.Draw(scene.Root(), back, CRect{0, 0, kWidth, kHeight}); }

  Scene scene;
  CSceneRedraw redraw;
  CPixelBuffer back;
};

void BM_DirtyOnlyRedraw(benchmark::State& state) {
  PartialRedraw partial;
  CSceneRedraw& redraw = partial.redraw;
  std::int64_t repainted = 0;
  for (auto _ : state) {
    partial.scene.Step();
    partial.Frame();
    redraw.ForEachDirtyRun(
        [&](const CRect& run) { repainted += std::int64_t{run.right - run.left} * (run.bottom - run.top); });
    benchmark::DoNotOptimize(partial.back.GetPixels());
  }
  // The share of the screen the runs repaint per frame.
  state.counters["repainted"] =
      static_cast<double>(repainted) / (static_cast<double>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_DirtyOnlyRedraw)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: the redraw should find that out cheaply and paint nothing.
void BM_IdleRedraw(benchmark::State& state) {
  PartialRedraw partial;
  for (auto _ : state) {
    partial.scene.Idle();
    partial.Frame();
    if (!partial.redraw.IsClean()) {
      state.SkipWithError("an idle frame repainted something");
      break;
    }
    benchmark::DoNotOptimize(partial.back.GetPixels());
  }
}
BENCHMARK(BM_IdleRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
  Scene scene;
  CPixelBuffer back;
  back.Create(kWidth, kHeight);
  const CRect screen{0, 0, kWidth, kHeight};
  const CTransform2D identity;
  for (auto _ : state) {
    scene.Step();
    scene.Root().Draw(back, identity, screen, 1);
    scene.Root().ClearDirty();
    benchmark::DoNotOptimize(back.GetPixels());
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
  CPixelBuffer from;
  CPixelBuffer to;
  from.CreateFilled(kWidth, kHeight, 0xFF808080u);
  to.Create(kWidth, kHeight);
  for (auto _ : state) {
    std::memcpy(to.GetPixels(), from.GetPixels(), from.GetPixelCount() * 4);
    benchmark::DoNotOptimize(to.GetPixels());
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_DirtyOnlyRedraw", "BM_FullRedraw"},
                                  {"BM_DirtyOnlyRedraw", "BM_FrameMemcpy"},
                                  {"BM_IdleRedraw", "BM_FrameMemcpy"}});
}

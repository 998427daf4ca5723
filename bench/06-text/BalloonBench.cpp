// One 600 x 300 Cloud balloon with a tail and the Fade rim: its outline (regions of the puffs, the tail, the
// scaling to pixels), the outline with the most puffs a script may ask for, and then its whole build with the body
// picture, beside copying a picture of that size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "02-base/math/CRandom.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/body/BalloonBody.h"
#include "06-text/balloon/shape/BalloonRegionBuilder.h"
#include "06-text/balloon/shape/BalloonShapeContext.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 300;

CBalloonShapeInput CloudInput() {
  CBalloonShapeInput input;
  input.shape = BalloonShapeFromName("Cloud");
  input.width = kWidth;
  input.height = kHeight;
  input.scriptVersion = 700;
  input.tail = true;
  input.tailAngle = 300;
  return input;
}

// The outline of the cloud, built again and again from the same seed.
void RunCloudRegions(benchmark::State& state, const CBalloonShapeInput& input) {
  CRandom random;
  for (auto _ : state) {
    random.Seed(7);
    CBalloonRegions regions = BuildBalloonRegions(input, kBalloonEffectFade, random);
    benchmark::DoNotOptimize(regions);
  }
}

void BM_CloudRegions(benchmark::State& state) { RunCloudRegions(state, CloudInput()); }
BENCHMARK(BM_CloudRegions);

// The cloud with as many puffs as the vertex parameter may ask for: its outline costs about what one region does,
// the puffs being united in one pass.
void BM_CloudRegionsMostPuffs(benchmark::State& state) {
  CBalloonShapeInput input = CloudInput();
  CScriptCommand most("Cloud");
  most.AddInt("vertex", kMaxBalloonVertices);
  input.parameters = &most;
  RunCloudRegions(state, input);
}
BENCHMARK(BM_CloudRegionsMostPuffs);

void BM_CloudBalloonFade(benchmark::State& state) {
  const CBalloonShapeInput input = CloudInput();
  CRandom random;
  CPixelBuffer picture;
  picture.CreateFilled(kWidth, kHeight, 0);
  for (auto _ : state) {
    random.Seed(7);
    const CBalloonRegions regions = BuildBalloonRegions(input, kBalloonEffectFade, random);
    CBalloonBodyInput body;
    body.rimEffect = kBalloonEffectFade;
    body.shape = input.shape;
    body.regions = &regions;
    DrawBalloonBody(picture, body, random);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CloudBalloonFade);

void BM_Memcpy(benchmark::State& state) {
  CPixelBuffer source;
  CPixelBuffer target;
  source.CreateFilled(kWidth, kHeight, 0x80FFFFFF);
  target.CreateFilled(kWidth, kHeight, 0);
  for (auto _ : state) {
    std::memcpy(target.GetPixels(), source.GetPixels(), source.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_CloudRegions", "BM_Memcpy"},
                                  {"BM_CloudRegionsMostPuffs", "BM_CloudRegions"},
                                  {"BM_CloudBalloonFade", "BM_Memcpy"}});
}

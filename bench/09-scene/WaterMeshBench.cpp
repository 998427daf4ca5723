// One frame of the water effect over an 800x600 picture: a step of its 100 x 75 height field and the draw of its
// 99 x 74 textured cells, beside memcpy of an 800x600 frame in the same run. A wave is dropped every 32 frames so
// that the surface keeps moving.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/effect/CWaterEffect.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Scene {
  CPixelBuffer picture;
  CPixelBuffer target;
  std::filesystem::path folder;
  std::unique_ptr<CWaterEffect> water;
  Scene() {
    picture.Create(kWidth, kHeight);
    std::mt19937 random(1);
    for (std::size_t i = 0; i < picture.GetPixelCount(); ++i) {
      picture.GetPixels()[i] = 0xFF000000u | static_cast<std::uint32_t>(random());
    }
    target.Create(kWidth, kHeight);
    // Pictures are read from the pack of their folder: the picture goes into "fx.dat" as "fx\\water.bmp".
    folder = std::filesystem::temp_directory_path() / ("mq-water-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::string engineFolder = platform::ToEnginePath(folder.string()).value();
    CPixelBuffer::SaveFile(CPath(engineFolder + "\\water.bmp"), picture);
    std::ifstream in(folder / "water.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(folder / "fx.dat", std::ios::binary);
    CPackWriter writer(out);
    writer.Begin("fx.dat", 1);
    writer.Add("water.bmp", bytes, false);
    writer.Finish();
    out.close();
    water = std::make_unique<CWaterEffect>(kWidth, kHeight, CPath(engineFolder + "\\fx\\water.bmp"));
    water->Start();
    if (water->GetColumns() != kWidth / 8) {
      std::fprintf(stderr, "the water picture did not load\n");
      std::exit(1);
    }
  }
  ~Scene() {
    water->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_Memcpy(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    std::memcpy(s.target.GetPixels(), s.picture.GetPixels(), s.picture.GetPixelCount() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

void BM_WaterFrame(benchmark::State& state) {
  Scene& s = TheScene();
  const CTransform2D identity;
  const CRect clip{0, 0, kWidth, kHeight};
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 32 == 0) {
      s.water->MakeWave((frame * 97) % kWidth, (frame * 61) % kHeight, 64);
    }
    s.water->Update(17);
    s.water->Draw(identity, s.target, &clip, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WaterFrame);

void BM_WaterStep(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.water->Step();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WaterStep);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_WaterFrame", "BM_Memcpy"}, {"BM_WaterStep", "BM_Memcpy"}});
}

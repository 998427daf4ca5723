// The game's main loop at 60 frames per second for 10 seconds, headless with the real clock: the mean, the standard
// deviation and the 99th percentile of the interval between presented frames (and of its distance from 1000 / 60
// ms), and the processor time the loop spends (the frame timer sleeps to each frame's deadline and spins at most the
// last fraction of a millisecond). The baseline paces the same frames by sleeping to each deadline alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "01-platform/FileSystem.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/game/EmptyScene.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/GameRuntimeBase.h"
#include "07-app/game/MainMenu.h"
#include "support/RatioReporter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;

// Intervals between presents in ms: mean, standard deviation, smallest and largest.
void ReportIntervals(benchmark::State& state, const std::vector<Clock::time_point>& presents, double cpuSeconds) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < presents.size(); ++i) {
    intervals.push_back(std::chrono::duration<double, std::milli>(presents[i] - presents[i - 1]).count());
  }
  double mean = 0.0;
  for (double v : intervals) {
    mean += v;
  }
  mean /= static_cast<double>(intervals.size());
  double variance = 0.0;
  double smallest = intervals.empty() ? 0.0 : intervals[0];
  double largest = smallest;
  for (double v : intervals) {
    variance += (v - mean) * (v - mean);
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  variance /= static_cast<double>(intervals.size());
  state.counters["interval_mean_ms"] = mean;
  state.counters["interval_sd_ms"] = std::sqrt(variance);
  state.counters["interval_min_ms"] = smallest;
  state.counters["interval_max_ms"] = largest;
  // The 99th percentile of the intervals, and of their distance from the nominal 1000 / 60 ms.
  const auto percentile99 = [](std::vector<double> values) {
    if (values.empty()) {
      return 0.0;
    }
    const std::size_t at = std::min(values.size() - 1, values.size() * 99 / 100);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
  };
  std::vector<double> deviations;
  for (double v : intervals) {
    deviations.push_back(std::abs(v - 1000.0 / 60.0));
  }
  state.counters["interval_p99_ms"] = percentile99(intervals);
  state.counters["deviation_p99_ms"] = percentile99(deviations);
  state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / kFrames;
}

// The first screen: an empty scene that notes when each frame is presented. Busy, it draws and presents the
// whole picture every frame; idle, like a stage where nothing moves, it draws and presents nothing.
class TimedScene : public CEmptyScene {
 public:
  TimedScene(std::vector<Clock::time_point>& presents, bool idle) : presents_(presents), idle_(idle) {}
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override {
    if (!idle_) {
      CEmptyScene::Draw(target, transform, clip);
    }
  }
  void Present(CDisplay& display) override {
    if (!idle_) {
      CEmptyScene::Present(display);
    }
    presents_.push_back(Clock::now());
  }

 private:
  std::vector<Clock::time_point>& presents_;
  bool idle_;
};

class BenchDescription : public CGameDescription {
 public:
  BenchDescription(std::vector<Clock::time_point>& presents, bool idle) : presents_(presents), idle_(idle) {
    buildTag = "KZD01T-1.0";
    windowClassName = "KZD_PACING_BENCH";
    menuId = kMainMenuId;
  }
  std::unique_ptr<IGameScene> CreateFirstScreen() override { return std::make_unique<TimedScene>(presents_, idle_); }

 private:
  std::vector<Clock::time_point>& presents_;
  bool idle_;
};

// range(0): 1 for idle frames (nothing drawn or presented), 0 for frames that draw and present the whole picture.
void BM_FramePacing60(benchmark::State& state) {
  // The program file and its user data live in a fresh folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mq-frame-pacing-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "bin");
  std::ofstream(folder / "bin" / "moonquill").put('\0');
  OverrideModuleFileNameForTest(platform::ToEnginePath((folder / "bin" / "moonquill").string()).value());
  platform::OverrideSpecialFolderRoot((folder / "home").string());

  for (auto _ : state) {
    platform::ScopedHeadlessWindowSystem system;
    system.RegisterMenuResource(kMainMenuId);
    platform::RegisterMenu(kMainMenuId, MainMenuResource());
    std::vector<Clock::time_point> presents;
    presents.reserve(kFrames);
    BenchDescription description(presents, state.range(0) == 1);
    CGameRuntimeBase runtime;
    SetCurrentGameDescription(&description);
    CGameApplication application(description, runtime);
    application.SetPassLimit(kFrames);
    const std::clock_t cpuStart = std::clock();
    application.Execute();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    SetCurrentGameDescription(nullptr);
    state.SetIterationTime(cpu);
    ReportIntervals(state, presents, cpu);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FramePacing60)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SleepOnlyPacing60(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Clock::time_point> presents;
    presents.reserve(kFrames);
    const std::clock_t cpuStart = std::clock();
    const Clock::time_point start = Clock::now();
    for (int frame = 1; frame <= kFrames; ++frame) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000LL / 60));
      presents.push_back(Clock::now());
    }
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.SetIterationTime(cpu);
    ReportIntervals(state, presents, cpu);
  }
}
BENCHMARK(BM_SleepOnlyPacing60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("MOONQUILL_HEADLESS", "1", 1);
  return RunBenchmarksWithRatios(
      argc, argv,
      {{"BM_FramePacing60/0/iterations:1/manual_time", "BM_SleepOnlyPacing60/iterations:1/manual_time"},
       {"BM_FramePacing60/1/iterations:1/manual_time", "BM_SleepOnlyPacing60/iterations:1/manual_time"}});
}

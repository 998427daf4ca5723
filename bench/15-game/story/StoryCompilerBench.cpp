// Compiling a story-flow method whose switch has n cases (int and text values in turn): every new case value is
// checked against the earlier ones. Target: linear in n (each value was compared with every earlier one: 100,000
// cases took 154 seconds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryProgram.h"

namespace fs = std::filesystem;

namespace {

void BM_SwitchOfManyCases(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("mq-bench-story-" + std::to_string(std::rand()));
  fs::create_directories(folder);
  std::string text = "int $n = 0;\r\nmethod M() {\r\n  switch ($n) {\r\n";
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const std::string value = i % 2 == 0 ? std::to_string(i) : "\"" + std::to_string(i) + "\"";
    text += "    case " + value + ": finish;\r\n";
  }
  text += "  }\r\n}\r\n";
  std::ofstream(folder / "story.txt", std::ios::binary) << text;
  const CPath path(platform::ToEnginePath((folder / "story.txt").string()).value());
  platform::ScopedHeadlessMessageBoxes boxes;
  for (auto _ : state) {
    CStoryProgram program;
    CStoryCompiler compiler(nullptr, nullptr, nullptr);
    compiler.Compile(path, program);
    benchmark::DoNotOptimize(program);
  }
  state.SetComplexityN(state.range(0));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
BENCHMARK(BM_SwitchOfManyCases)
    ->RangeMultiplier(4)
    ->Range(1024, 262144)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

// Selecting nodes by path (ExistsByPath, which walks like every selecting operation) over a root of ten children:
// paths of n "*/.." climbs (every child leads back to the root) and of n "./" parts. Target: linear in n, each node
// walked once per level whatever the number of routes that reach it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "scene/node/CNode.h"
#include "support/RatioReporter.h"

namespace {

std::unique_ptr<CNode> MakeRoot() {
  auto root = std::make_unique<CNode>(0, 0, 0);
  root->Reset();
  root->Start();
  for (int i = 0; i < 10; ++i) {
    auto child = std::make_unique<CNode>(0, 0, 0);
    CNode* added = child.get();
    root->AddChildByPath("c" + std::to_string(i), std::move(child));
    added->Reset();
    added->Start();
  }
  return root;
}

std::string Repeated(const std::string& part, std::int64_t count, const std::string& last) {
  std::string path;
  for (std::int64_t i = 0; i < count; ++i) {
    path += part;
  }
  return path + last;
}

void RunPath(benchmark::State& state, const std::string& part) {
  const std::unique_ptr<CNode> root = MakeRoot();
  const std::string path = Repeated(part, state.range(0), "c9");
  for (auto _ : state) {
    benchmark::DoNotOptimize(root->ExistsByPath(path));
  }
  state.SetComplexityN(state.range(0));
}

void BM_ClimbThroughEveryChild(benchmark::State& state) { RunPath(state, "*/../"); }
BENCHMARK(BM_ClimbThroughEveryChild)->RangeMultiplier(4)->Range(4, 4096)->Complexity(benchmark::oN);

void BM_DotParts(benchmark::State& state) { RunPath(state, "./"); }
BENCHMARK(BM_DotParts)->RangeMultiplier(4)->Range(4, 65536)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {}); }

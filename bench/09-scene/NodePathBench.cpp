// Selecting nodes by path (ExistsByPath, which walks like every selecting operation) over a root of ten children:
// paths of n "*/.." climbs (every child leads back to the root) and of n "./" parts. Target: linear in n, each node
// walked once per level whatever the number of routes that reach it.
// Adding a node under a path of n "a/../" parts (AddChildByPath). Target: linear in n (each level of the walk once
// kept its own copy of the rest of the path: gigabytes at 2^16).
// Making and erasing n siblings (the draw order searched by depth): of one depth, as scripts make them, and of
// falling depths, as a layered image's layers come. Target: n log n to n squared memory moves at worst; the walks
// from the start of the order each new node once took made 54,400 siblings a 17-second affair.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "09-scene/node/CNode.h"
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

void BM_AddUnderDownAndUpPath(benchmark::State& state) {
  const std::unique_ptr<CNode> root = MakeRoot();
  const std::string path = Repeated("c0/../", state.range(0), "x");
  for (auto _ : state) {
    root->AddChildByPath(path, std::make_unique<CNode>(0, 0, 0));
    benchmark::DoNotOptimize(root->DetachByPath("x"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddUnderDownAndUpPath)->RangeMultiplier(4)->Range(16, 65536)->Complexity(benchmark::oN);

// n siblings made and erased; depth gives each one's depth from its number.
template <class Depth>
void RunSiblings(benchmark::State& state, Depth depth) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    names.push_back("s" + std::to_string(i));
  }
  for (auto _ : state) {
    CNode parent(0, 0, 0);
    for (int i = 0; i < n; ++i) {
      parent.AddChildByPath(names[static_cast<std::size_t>(i)], std::make_unique<CNode>(0, 0, depth(i, n)));
    }
    for (int i = n; i-- > 0;) {
      benchmark::DoNotOptimize(parent.DetachByPath(names[static_cast<std::size_t>(i)]));
    }
  }
  state.SetComplexityN(state.range(0));
}

void BM_SiblingsOfOneDepth(benchmark::State& state) {
  RunSiblings(state, [](int, int) { return 0; });
}
// The sizes the slow walk was timed at (13,600 0.66 s, 27,200 4.2 s, 54,400 17 s) and smaller ones.
BENCHMARK(BM_SiblingsOfOneDepth)->DenseRange(6800, 54400, 6800)->Complexity(benchmark::oNLogN);

void BM_SiblingsOfFallingDepth(benchmark::State& state) {
  RunSiblings(state, [](int i, int n) { return n - i; });
}
BENCHMARK(BM_SiblingsOfFallingDepth)->DenseRange(6800, 54400, 6800)->Complexity(benchmark::oAuto);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {}); }

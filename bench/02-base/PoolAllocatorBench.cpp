// Pool versus glibc malloc for 16-64-byte allocate/free pairs. One block stays live throughout, as it does in the
// running program; otherwise the arena would be released and re-created on every pair.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "02-base/memory/PoolAllocator.h"
#include "support/RatioReporter.h"

namespace {

constexpr std::size_t kSizes[] = {16, 24, 32, 40, 48, 56, 60, 64};

void BM_PoolPairs(benchmark::State& state) {
  void* keep = PoolOrHeapAlloc(8);
  std::size_t i = 0;
  for (auto _ : state) {
    void* p = PoolOrHeapAlloc(kSizes[i++ & 7]);
    benchmark::DoNotOptimize(p);
    PoolOrHeapFree(p);
  }
  PoolOrHeapFree(keep);
}
BENCHMARK(BM_PoolPairs);

void BM_MallocPairs(benchmark::State& state) {
  void* keep = std::malloc(8);
  std::size_t i = 0;
  for (auto _ : state) {
    void* p = std::malloc(kSizes[i++ & 7]);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
  std::free(keep);
}
BENCHMARK(BM_MallocPairs);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_PoolPairs", "BM_MallocPairs"}}); }

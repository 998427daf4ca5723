#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks like benchmark's own main, then prints one line per (ours, baseline) pair:
// "ratio <ours> / <baseline> = <x>" from the CPU time per iteration (below 1 means ours is faster).
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs);

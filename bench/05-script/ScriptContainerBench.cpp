// Script set and map payloads against std::set and std::map: inserting and then finding 100,000 ints, in a
// scrambled order. The script containers hold whole values ordered by the value order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "support/RatioReporter.h"

namespace {

// Times filling a container with the same key sequence and then looking up every key, for the
// script set and map and for their standard counterparts. Keys are generated once as plain
// integers and once more as script values in the same order, so both sides do matching work. Each
// iteration builds a new container, and its destruction falls within the timed loop as well.
constexpr int kCount = 100000;

const std::vector<std::int32_t>& Keys() {
  static const std::vector<std::int32_t> keys = [] {
    std::vector<std::int32_t> k(kCount);
    std::uint32_t x = 12345;
    for (std::int32_t& key : k) {
      // Unsigned arithmetic wraps modulo 2^32, which the sequence depends on. The first step gives
      // 87,628,868, and halving it makes the first key 43,814,434. The shift keeps keys
      // non-negative, but it also drops a bit, so two different states could yield equal keys.
      x = x * 1664525u + 1013904223u;
      key = static_cast<std::int32_t>(x >> 1);
    }
    return k;
  }();
  return keys;
}

const std::vector<CScriptValue>& KeyValues() {
  static const std::vector<CScriptValue> values = [] {
    std::vector<CScriptValue> v;
    v.reserve(kCount);
    for (std::int32_t key : Keys()) {
      v.push_back(MakeIntValue(key));
    }
    return v;
  }();
  return values;
}

void BM_ScriptSet(benchmark::State& state) {
  // Fetched before the loop, so converting the integers to script values is not timed.
  const std::vector<CScriptValue>& keys = KeyValues();
  for (auto _ : state) {
    // The braces matter: with parentheses this line would declare a function instead of a set.
    CScriptSet set{CScriptType(kKindInt)};
    for (const CScriptValue& key : keys) {
      set.Insert(key);
    }
    int found = 0;
    for (const CScriptValue& key : keys) {
      // Counts successful lookups rather than distinct elements, so a repeated key would still
      // count each time.
      found += set.Contains(key) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ScriptSet)->Unit(benchmark::kMillisecond);

void BM_StdSet(benchmark::State& state) {
  const std::vector<std::int32_t>& keys = Keys();
  for (auto _ : state) {
    std::set<std::int32_t> set;
    for (std::int32_t key : keys) {
      set.insert(key);
    }
    int found = 0;
    for (std::int32_t key : keys) {
      found += set.count(key) != 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_StdSet)->Unit(benchmark::kMillisecond);

void BM_ScriptMap(benchmark::State& state) {
  const std::vector<CScriptValue>& keys = KeyValues();
  for (auto _ : state) {
    CScriptMap map{CScriptType(kKindInt), CScriptType(kKindInt)};
    for (const CScriptValue& key : keys) {
      // Each key maps to itself, so a repeated key stores the same value whether an insertion
      // overwrites or not.
      map.Insert(key, key);
    }
    std::int64_t sum = 0;
    for (const CScriptValue& key : keys) {
      // The result is dereferenced directly, which relies on every key having been inserted just
      // above.
      sum += map.Find(key)->GetInt();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ScriptMap)->Unit(benchmark::kMillisecond);

void BM_StdMap(benchmark::State& state) {
  const std::vector<std::int32_t>& keys = Keys();
  for (auto _ : state) {
    std::map<std::int32_t, std::int32_t> map;
    for (std::int32_t key : keys) {
      map.insert_or_assign(key, key);
    }
    // Needs 64 bits: 100,000 keys of up to 2^31 - 1 can add up to about 2.1 * 10^14.
    std::int64_t sum = 0;
    for (std::int32_t key : keys) {
      sum += map.find(key)->second;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StdMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each pair puts the script container first and its standard counterpart second, using the names
  // registered above; renaming a benchmark means changing it here too.
  return RunBenchmarksWithRatios(argc, argv, {{"BM_ScriptSet", "BM_StdSet"}, {"BM_ScriptMap", "BM_StdMap"}});
}

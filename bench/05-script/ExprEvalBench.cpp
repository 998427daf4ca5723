// Evaluating a compiled expression over bound variables, ($a + $b * 2) > $c && !$d, against the same arithmetic
// written in C++. Besides the time per evaluation, each run reports the heap allocations per evaluation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CVariableScope.h"
#include "support/RatioReporter.h"

namespace {

// Times a compiled script expression beside the same arithmetic in C++ and reports heap
// allocations for each evaluation. The program's global operator new is replaced by one that
// increments this counter, and each benchmark takes the difference across its loop. The counter is
// constant-initialised, so it is ready for allocations made by static constructors. It is a plain
// integer, so the figures rely on one thread allocating at a time.
std::uint64_t gAllocations = 0;

// Out of line, so that the compiler does not pair the malloc inside operator new with a free at a delete site.
[[gnu::noinline]] void* CountedAlloc(std::size_t size) {
  ++gAllocations;
  // malloc(0) may return null, which operator new below would take for exhausted memory; asking
  // for one byte avoids that.
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void CountedFree(void* p) { std::free(p); }

}  // namespace

// Replacement has to happen at global scope. The default array and nothrow forms forward to this
// one, so they are counted too; the overloads for over-aligned types are separate and are not.
void* operator new(std::size_t size) {
  if (void* p = CountedAlloc(size)) {
    return p;
  }
  throw std::bad_alloc();
}
// Memory comes from malloc, so both the plain and the sized form have to end in free.
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

class CBenchVariables final : public CVariableScope {
 public:
  // Looks up by the name part alone and returns null for an unknown variable. The pointer stays
  // valid while other variables are added, since std::map does not move its elements.
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override {
    const auto it = variables.find(name.name);
    return it != variables.end() ? &it->second : nullptr;
  }
  const IScriptClass* FindClass(std::string_view) override { return nullptr; }

  std::map<std::string, CScriptTypedValue, std::less<>> variables;
};

void Declare(CBenchVariables& scope, const std::string& name, const CScriptValue& value) {
  // The declared type is taken from the value itself. emplace keeps an existing entry, so
  // declaring a name twice leaves the first value in place.
  scope.variables.emplace(name, CScriptTypedValue(value.GetType(), value));
}

void BM_ScriptExpression(benchmark::State& state) {
  CBenchVariables scope;
  Declare(scope, "a", MakeIntValue(3));
  Declare(scope, "b", MakeIntValue(4));
  Declare(scope, "c", MakeIntValue(10));
  Declare(scope, "d", MakeBoolValue(false));
  CExprEnvironment env(nullptr, &scope);
  // Compiled once, before the counter is sampled, so neither the time nor the allocations of
  // compiling enter the result. With the values above, 3 + 4 * 2 = 11 exceeds 10 and $d is false,
  // so the right side of && decides the result and the whole is true.
  const CScriptExpr expression = CompileExpressionText(env, "($a + $b * 2) > $c && !$d");
  if (expression.IsEmpty()) {
    state.SkipWithError("the expression does not compile");
    return;
  }
  const std::uint64_t before = gAllocations;
  for (auto _ : state) {
    const CScriptVariable result = expression.Evaluate(env);
    benchmark::DoNotOptimize(result.Value().GetBool());
  }
  state.counters["allocs/eval"] = static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScriptExpression);

void BM_PlainExpression(benchmark::State& state) {
  // volatile forces the operands to be read on every pass; with plain constants the compiler could
  // reduce the whole expression to true.
  volatile std::int32_t a = 3, b = 4, c = 10;
  volatile bool d = false;
  const std::uint64_t before = gAllocations;
  for (auto _ : state) {
    const bool result = (a + b * 2) > c && !d;
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocs/eval"] = static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainExpression);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_ScriptExpression", "BM_PlainExpression"}});
}

// Compile time of a generated 20,000-line adventure script: commands of defined instructions with their defaults
// and constants, labels, directives and comments, as a long scene has them. The target is under 100 ms a compile.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

namespace {

// Builds the script on the first call and returns the same string afterwards, so building it never
// falls inside a timed loop.
const std::string& Script() {
  static const std::string script = [] {
    std::string text =
        "#define_instruction \"fx/call.txt\", @show, call, @Show(time=300)\r\n"
        "#define_instruction \"fx/call.txt\", @say, call, @Say()\r\n"
        "#base_instruction @show step=\"Linear\"\r\n"
        "#define_constant @say who={\"hero\"=\"Hinata\", \"friend\"=\"Kaito\"}\r\n";
    // Counts the four directive lines above. Each pass adds eight lines, the blank one included,
    // so 2,500 passes (n from 0 to 2499) end at 4 + 2500 * 8 = 20,004 lines.
    int lines = 4;
    for (int n = 0; lines < 20000; ++n) {
      const std::string i = std::to_string(n);
      text += "*scene" + i + "\r\n" + "// scene " + i +
              "\r\n"
              "@show name=\"bg" +
              i + "\", x=" + i +
              " * 2, alpha=50%\r\n"
              "@say who=\"hero\", text=\"line " +
              i +
              "\" /* spoken */\r\n"
              "\r\n"
              "@say who=\"friend\", color=#ff8000, scale=1.5\r\n"
              "#base_path_voice \"voice/" +
              i +
              "\"\r\n"
              "@show name=\"char" +
              i + "\", time=" + i + " + 100, step=\"AccDec2\"\r\n";
      lines += 8;
    }
    return text;
  }();
  return script;
}

// Times the construction of the compiler, the compile itself and, as they go out of scope after
// the last resume, the destruction of the compiler and the host tables. A new module and new
// tables in each pass keep one compile's results out of the next.
void BM_CompileAdventureScript(benchmark::State& state) {
  const std::string& text = Script();
  const CPath path("Z:\\bench\\script\\main.txt");
  for (auto _ : state) {
    state.PauseTiming();
    auto module = std::make_unique<CCompiledModule>(path);
    CAdvEffectTables host;
    state.ResumeTiming();
    CAdvCompiler compiler;
    compiler.CompileText(path, text, *module, nullptr, &host);
    benchmark::DoNotOptimize(module->GetScope().GetMotions().size());
    state.PauseTiming();
    // Deleted by hand while the clock is stopped; left to the end of the scope, the module would
    // be destroyed after timing resumes and be counted.
    module.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["lines"] = 20000;
}
BENCHMARK(BM_CompileAdventureScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

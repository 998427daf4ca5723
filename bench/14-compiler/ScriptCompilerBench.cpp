// Compile throughput of a generated 20,000-line engine script, from its text and from its TOKENSET tokens; the
// target is 20 MB/s from text. The ratio shows what lexing adds to compiling.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "support/RatioReporter.h"

namespace {

// Globals, structs, classes, motions and functions in the proportions of the engine's scripts: every fourth line
// opens or closes a body, the rest are declarations, waits and expression statements, with comments between.
const std::string& Script() {
  static const std::string script = [] {
    std::string text = "#version 650\r\n";
    int lines = 1;
    for (int n = 0; lines < 20000; ++n) {
      const std::string i = std::to_string(n);
      const std::string chunk = "// part " + i + "\r\n" + "int $count" + i + " = " + i +
                                " * 4 + 2;\r\n"
                                "vector<string> $names" +
                                i +
                                "[3];\r\n"
                                "struct Point" +
                                i +
                                " {\r\n"
                                "  int $x = " +
                                i +
                                ";\r\n"
                                "  float $scale = 1.5;\r\n"
                                "  function int Sum(int $d) { return $x + $d; }\r\n"
                                "}\r\n"
                                "motion Show" +
                                i + "(int $time = 300, string $name = \"bg" + i +
                                "\") {\r\n"
                                "  int $step = $time / 10;\r\n"
                                "  wait 100;\r\n"
                                "  { int $left = $step * 2; operate $left = $left + $count" +
                                i +
                                "; wait $left; }\r\n"
                                "  /* the rest of the show */ wait $step;\r\n"
                                "}\r\n"
                                "function int Twice" +
                                i +
                                "(int $v) {\r\n"
                                "  int $w = $v * 2;\r\n"
                                "  $w = $w + 1;\r\n"
                                "  return $w - 1;\r\n"
                                "}\r\n";
      text += chunk;
      lines += 19;
    }
    return text;
  }();
  return script;
}

// Compiles into a new module; the module is deleted outside the timed part.
void Compile(benchmark::State& state, CTokenizer& tokens) {
  auto module = std::make_unique<CCompiledModule>(CPath("Z:\\bench\\script\\main.txt"));
  CScriptCompiler compiler(nullptr, nullptr, nullptr, 700);
  compiler.CompileTokens(tokens, module->GetPath(), *module, true);
  benchmark::DoNotOptimize(module->GetScope().GetMotions().size());
  state.PauseTiming();
  module.reset();
  state.ResumeTiming();
}

void BM_CompileText(benchmark::State& state) {
  const std::string& script = Script();
  for (auto _ : state) {
    CScriptLexer lexer(script, true);
    Compile(state, lexer);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_CompileText)->Unit(benchmark::kMillisecond);

void BM_CompileTokenSet(benchmark::State& state) {
  const std::string& script = Script();
  CScriptLexer lexer(script, true);
  std::vector<CToken> tokens;
  CollectTokens(lexer, tokens);
  CTokenList list;
  list.SetTokens(std::move(tokens));
  for (auto _ : state) {
    list.SetPosition({0, 0});
    Compile(state, list);
  }
  // Bytes of the script the tokens stand for, so that both rates compare.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_CompileTokenSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_CompileText", "BM_CompileTokenSet"}});
}

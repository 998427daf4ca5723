// Tokens per second of the script lexer, the line lexer and the token list over the same generated 1 MB script;
// the ratios show what lexing costs against replaying the pre-tokenised form.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "02-base/text/LineLexer.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"
#include "support/RatioReporter.h"

namespace {

// A script of about 1 MB in the style of the engine's scripts: commands with named arguments, strings holding
// two-byte characters (one with a 0x5C trail byte), numbers, operators and both kinds of comments, CR LF lines.
const std::string& Script() {
  static const std::string script = [] {
    const std::string lines[] = {
        "label Start_\x83\x5C\x83\x7C {\r\n",
        "  CreateImage(\"bg\", x=120, y=-40, file=\"\x89\xE6\x91\x9C\\\\a.png\", z=10); // background\r\n",
        "  Move(\"bg\", time=500, x+=12, alpha=255, ease=\"in\");\r\n",
        "  /* fade the layer\r\n     out and back */ Wait(250);\r\n",
        "  if (flag_1 >= 3 && count != 0) { call Sub_\x83\x5C; }\r\n",
        "  text = 'c' + \"\x82\xA0\x82\xA2\x82\xA4\" :: 12px;\r\n",
        "}\r\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < (1u << 20); ++i) {
      text += lines[i % std::size(lines)];
    }
    return text;
  }();
  return script;
}

void BM_ScriptLexer(benchmark::State& state) {
  const std::string& script = Script();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    CScriptLexer lexer(script, true);
    std::string text;
    while (!IsLexError(lexer.NextToken(text))) {
      ++tokens;
    }
  }
  state.SetItemsProcessed(tokens);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_ScriptLexer)->Unit(benchmark::kMillisecond);

void BM_LineLexer(benchmark::State& state) {
  const std::string& script = Script();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    CLineLexer lexer(script.data(), static_cast<int>(script.size()), true);
    std::string text;
    while (!lexer.IsEnd()) {
      if (lexer.AtEndOfLine()) {
        lexer.NextLine();
      } else if (!IsLexError(lexer.NextToken(text))) {
        ++tokens;
      }
    }
  }
  state.SetItemsProcessed(tokens);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_LineLexer)->Unit(benchmark::kMillisecond);

void BM_TokenListReplay(benchmark::State& state) {
  CScriptLexer lexer(Script(), true);
  std::vector<CToken> collected;
  CollectTokens(lexer, collected);
  CTokenList list;
  list.SetTokens(std::move(collected));
  std::int64_t tokens = 0;
  for (auto _ : state) {
    list.SetPosition({0, 0});
    std::string text;
    while (!IsLexError(list.NextToken(text))) {
      ++tokens;
    }
  }
  state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_TokenListReplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"BM_ScriptLexer", "BM_TokenListReplay"}, {"BM_LineLexer", "BM_ScriptLexer"}});
}

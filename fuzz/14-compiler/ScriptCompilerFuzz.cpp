// Script text as the compiler reads it from a pack: any result (a module, or a cascade of boxes ending in an
// abort) but a crash or a hang.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::ScopedHeadlessMessageBoxes* boxes = [] {
    auto* sink = new platform::ScopedHeadlessMessageBoxes();
    sink->SetEcho(false);
    return sink;
  }();
  boxes->Clear();
  ResetErrorReportsForTest();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CCompiledModule module(CPath("Z:\\fuzz\\script\\main.txt"));
  try {
    CScriptLexer lexer(text, true);
    CScriptCompiler compiler(nullptr, nullptr, nullptr, 700);
    compiler.CompileTokens(lexer, module.GetPath(), module, true);
  } catch (const CException&) {
  }
  return 0;
}

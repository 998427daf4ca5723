// Engine script text compiled by the game's dialect (its scene, sound and voice statements): any result (a
// module, or a cascade of boxes ending in an abort) but a crash or a hang.
#include <cstdint>
#include <string>

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "base/path/CPath.h"
#include "base/text/ScriptLexer.h"
#include "game/adventure/CAdvScriptParser.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "scene/stage/CCompiledModule.h"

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
    CAdvScriptParser compiler(nullptr, nullptr, nullptr, 700);
    compiler.CompileTokens(lexer, module.GetPath(), module, true);
  } catch (const CException&) {
  }
  return 0;
}

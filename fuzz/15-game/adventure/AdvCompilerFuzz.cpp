// An adventure script as the compiler reads it: any result (a page, or a cascade of boxes ending in an abort) but a
// crash or a hang. Includes name files that do not exist, so they end in the load error.
#include <cstdint>
#include <string_view>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::ScopedHeadlessMessageBoxes* boxes = [] {
    auto* sink = new platform::ScopedHeadlessMessageBoxes();
    sink->SetEcho(false);
    return sink;
  }();
  boxes->Clear();
  ResetErrorReportsForTest();
  const CPath path("Z:\\fuzz\\script\\main.txt");
  CCompiledModule module(path);
  CAdvEffectTables host;
  try {
    CAdvCompiler compiler;
    compiler.CompileText(path, std::string_view(reinterpret_cast<const char*>(data), size), module, nullptr, &host);
  } catch (const CException&) {
  }
  return 0;
}

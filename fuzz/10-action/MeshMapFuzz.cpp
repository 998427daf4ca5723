// Mesh map text as MapTransform reads it: a grid of offsets, or a syntax-error box ending in an abort, but no crash,
// no hang and no allocation beyond what the text holds.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "10-action/decor/CMeshMap.h"

namespace {

void MeshMapCheck(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::ScopedHeadlessMessageBoxes* boxes = [] {
    auto* sink = new platform::ScopedHeadlessMessageBoxes();
    sink->SetEcho(false);
    return sink;
  }();
  boxes->Clear();
  ResetErrorReportsForTest();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CMeshMap map;
  try {
    CScriptLexer lexer(text, true);
    ParseMeshMap(lexer, map);
    MeshMapCheck(map.columns >= 2 && map.rows >= 2);
    MeshMapCheck(map.offsets.size() == static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows));
  } catch (const CException&) {
  }
  return 0;
}

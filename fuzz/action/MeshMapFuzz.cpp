// Mesh map text as MapTransform reads it: a grid of offsets, or a syntax-error box ending in an abort, but no crash,
// no hang and no allocation beyond what the text holds.
#include <cstdint>
#include <string>

#include "action/decor/CMeshMap.h"
#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "base/text/ScriptLexer.h"
#include "platform/headless/HeadlessMessageBoxSink.h"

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

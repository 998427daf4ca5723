// The balloon paddings of "System/BalloonPadding.def": every text ends in a table or a fatal syntax error, never a
// crash or a hang.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/text/ScriptLexer.h"
#include "06-text/balloon/BalloonPaddingTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  CBalloonPaddingTable table;
  try {
    CScriptLexer lexer(text, true);
    table.Parse(lexer);
  } catch (const CException&) {
  }
  return 0;
}

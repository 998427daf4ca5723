// The balloon paddings of "System/BalloonPadding.def": every text ends in a table or a fatal syntax error, never a
// crash or a hang.
#include <cstdint>
#include <string>

#include "base/errors/CException.h"
#include "base/text/ScriptLexer.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "text/balloon/BalloonPaddingTable.h"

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

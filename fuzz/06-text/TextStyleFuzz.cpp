// Style definitions as "System/TextStyle.def" and scripts' `style` blocks hold them: every text ends in a table of
// styles or a fatal syntax error, never a crash or a hang.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/text/ScriptLexer.h"
#include "06-text/style/TextStyleTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTextStyleTable table;
  table.SetBaseFolder("Z:\\game\\System\\");
  try {
    CScriptLexer lexer(text, true);
    table.Parse(lexer);
  } catch (const CException&) {
  }
  for (const auto& [name, style] : table.GetRegistry().GetStyles()) {
    CTextStyle applied;
    style->Apply(applied);
  }
  return 0;
}

// The font list of "System/Font.def": every text ends in a list or a fatal syntax error, never a crash or a hang.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/text/ScriptLexer.h"
#include "06-text/fonts/FontList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ClearFontList();
  try {
    CScriptLexer lexer(text, true);
    ParseFontList(lexer);
  } catch (const CException&) {
  }
  for (auto& [name, entry] : GetFontList().GetEntries()) {
    IsKnownFont(name);
    FindCharImage(*entry, 'A');
  }
  ClearFontList();
  return 0;
}

// Back-log entry texts as saves carry them (this game's, older ones or other game data's): what the log shows of
// any text reads as the static mark-up, and the log's text node lays any text out without a box; neither may crash
// or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "01-platform/headless/BoxFontSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "06-text/glyph/GlyphCache.h"
#include "11-textnodes/CStaticText.h"
#include "15-game/screens/BackLogText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  platform::CBoxFontSystem fonts;
  platform::IFontSystem* previous = platform::SetFontSystem(&fonts);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!CStaticText::IsReadableMarkup(backlog::DisplayText(text), 600)) {
    std::abort();
  }
  CStaticText node(0, 0, 0, 700, 0);
  node.GetSettings().plainOnMarkupError = true;
  node.SetLanguageLevel(600);
  CFontStyle face;
  face.size = 12;
  node.SetItemFace(102, face);
  node.LayOutItem(node.InsertItem(531, 0, 194, 16, backlog::WithoutObjects(text), nullptr, 102, 0));
  if (!boxes.Boxes().empty()) {
    std::abort();
  }
  GetGlyphCache().Clear();
  platform::SetFontSystem(previous);
  return 0;
}

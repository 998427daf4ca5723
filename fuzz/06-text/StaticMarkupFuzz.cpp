// Static-text mark-up as scripts and the back log write it: every text becomes a laid-out item (ruby children
// included) or a fatal error, never a crash or a hang; the item is then drawn, hit and measured.
#include <cstdint>
#include <string>

#include "01-platform/headless/BoxFontSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/glyph/GlyphCache.h"
#include "11-textnodes/CStaticText.h"
#include "fuzz/06-text/MarkupFuzzSupport.h"

namespace {

// The first byte chooses the script version, the direction, wrap, the box and the line-breaking rules; the rest is
// the text.
void LayOut(const std::string& text, std::uint8_t choice) {
  CStaticText node(0, 0, 0, 0, 0);
  CStaticText::Settings& s = node.GetSettings();
  s.layout.horizontal = (choice & 1) == 0;
  s.layout.wrap = (choice & 2) != 0;
  s.layout.forbidHead = {")", "."};
  s.layout.forbidHang = {","};
  s.layout.indentAuto = {"\""};
  s.layout.forbidHeadMode = 1 + (choice >> 2) % 3;
  s.layout.rubyBreak = (choice & 32) != 0;
  s.layout.lineAlignH = 1 + choice % 5;
  s.layout.lineAlignV = 1 + (choice >> 3) % 5;
  node.SetLanguageLevel((choice & 64) != 0 ? 599 : 700);
  CFontStyle face;
  face.size = 12;
  node.SetItemFace(0, face);
  const std::int32_t box = (choice & 128) != 0 ? 60 : 0;
  node.InsertItem(box, box, 3, 5, text, nullptr, 0, 1);

  CPixelBuffer target;
  if (target.CreateFilled(64, 64, 0) == 0) {
    node.Reset();
    node.DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
    node.HitTestSelf(8.0, 8.0, CTransform2D(), true);
  }
  CStaticTextLayoutParams params;
  params.text = text;
  params.maxWidth = box;
  params.style = face;
  params.version = node.GetLanguageLevel();
  CStaticText::MeasureText(params);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::CBoxFontSystem fonts;
  platform::IFontSystem* previous = platform::SetFontSystem(&fonts);
  RunChoiceAndText(data, size, LayOut);
  GetGlyphCache().Clear();
  platform::SetFontSystem(previous);
  return 0;
}

// Text mark-up as scripts write it: every text ends in an element list or a fatal error, never a crash or a hang.
// The list is laid out on made-up boxes, and what the back log would keep of it must parse again.
#include <cstdint>
#include <string>
#include <vector>

#include "06-text/layout/LineLayout.h"
#include "06-text/markup/MarkupParser.h"
#include "06-text/markup/MarkupWriter.h"
#include "fuzz/06-text/MarkupFuzzSupport.h"

namespace {

// The first byte chooses the script version, the rules and the box; the rest is the text.
void ParseAndLayout(const std::string& text, std::uint8_t choice) {
  CMarkupSettings settings;
  static constexpr std::int32_t kVersions[] = {300, 450, 550, 700};
  settings.version = kVersions[choice & 3];
  settings.resourceFolder = "Z:\\game\\";
  CMarkupRules rules;
  if ((choice & 4) != 0) {
    rules.rubyShortFormLevel = 300;
    rules.skipQuoteInTags = false;
  }
  std::vector<CTextElement> elements;
  CMarkupParser(settings, rules).ParseText(text, (choice & 8) == 0, elements);

  CLayoutSettings layout;
  layout.width = (choice & 16) != 0 ? 40 : 0;
  layout.height = (choice & 32) != 0 ? 30 : 0;
  layout.horizontal = (choice & 64) == 0;
  layout.wrap = layout.horizontal ? layout.width > 0 : layout.height > 0;
  layout.forbidHead = {"."};
  layout.rubyBreak = (choice & 128) != 0;
  layout.lineAlignH = 1 + choice % 5;
  layout.lineAlignV = 1 + (choice >> 3) % 5;
  for (CTextElement& element : elements) {
    if (element.IsGlyph()) {
      element.boxWidth = element.text.empty() ? 0 : 4 + static_cast<unsigned char>(element.text[0]) % 13;
      element.boxHeight = 12;
      element.ascent = 10;
    }
  }
  CLineLayout lines(layout);
  lines.Place(elements, 0, elements.size());
  lines.FinishOpenLine(elements);
  lines.AlignLines(elements, 0);

  if ((choice & 8) == 0) {
    const std::string written = WriteMarkup(elements, {true, true, true}, 1 + choice % 8);
    std::vector<CTextElement> again;
    CMarkupParser(settings, CMarkupRules{}).ParseText(written, true, again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunChoiceAndText(data, size, ParseAndLayout);
}

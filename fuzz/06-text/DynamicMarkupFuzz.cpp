// The dynamic text's mark-up as scripts and TextAdd blocks bring it: blocks (split at byte 0x01) are parsed with the
// tags the last one left open and laid out after one another, the open line taken back each time; what the back log
// would keep must parse again. Every input ends in elements or a fatal error, never a crash or a hang.
#include <cstdint>
#include <string>
#include <vector>

#include "06-text/layout/DynamicLineLayout.h"
#include "06-text/markup/DynamicMarkupParser.h"
#include "06-text/markup/MarkupWriter.h"
#include "fuzz/06-text/MarkupFuzzSupport.h"

namespace {

// The first byte chooses the version, the box and the line-head rule; the rest are the blocks.
void ParseBlocks(const std::string& text, std::uint8_t choice) {
  CMarkupSettings settings;
  static constexpr std::int32_t kVersions[] = {250, 450, 550, 700};
  settings.version = kVersions[choice & 3];
  settings.resourceFolder = "Z:\\game\\";
  CDynamicMarkupParser parser(settings);

  CLayoutSettings layout;
  layout.width = (choice & 4) != 0 ? 40 : 0;
  layout.height = (choice & 8) != 0 ? 30 : 0;
  layout.horizontal = (choice & 16) == 0;
  layout.wrap = layout.horizontal ? layout.width > 0 : layout.height > 0;
  layout.forbidHead = {".", ")"};
  layout.forbidHeadMode = 1 + (choice >> 5) % 3;
  layout.forbidHeadMax = 1 + (choice >> 6);
  layout.forbidHang = {","};
  layout.rubyBreak = (choice & 128) != 0;
  layout.lineAlignH = 1 + choice % 5;
  layout.lineAlignV = 1 + (choice >> 2) % 5;
  CDynamicLineLayout lines(layout);

  std::vector<CTextElement> elements;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\x01', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::size_t first = elements.size();
    parser.ParseBlock(text.substr(start, end - start), elements);
    for (std::size_t i = first; i < elements.size(); ++i) {
      CTextElement& element = elements[i];
      if (element.IsPlaced()) {
        element.boxWidth = element.text.empty() ? 9 : 4 + static_cast<unsigned char>(element.text[0]) % 13;
        element.boxHeight = 12;
        element.ascent = 10;
      }
    }
    lines.Reopen();
    const std::size_t firstLine = lines.GetLines().size();
    lines.Place(elements, first, elements.size());
    lines.CloseBlock(elements);
    elements.emplace_back().kind = TextElementKind::kBlockEnd;
    lines.ExtendLastLine();
    lines.AlignLines(elements, firstLine);
    start = end + 1;
  }

  const std::string written = WriteMarkup(elements, {true, true, false}, 1);
  std::vector<CTextElement> again;
  CDynamicMarkupParser(settings).ParseClosed(written, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunChoiceAndText(data, size, ParseBlocks);
}

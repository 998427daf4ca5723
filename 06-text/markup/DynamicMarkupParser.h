#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "06-text/markup/MarkupParser.h"

// Flags of an IMG element of the dynamic text (in the element's value): the picture takes the font size, the font
// colour, and the shadow and rim of the style.
inline constexpr std::int32_t kImageFontSize = 1;
inline constexpr std::int32_t kImageFontColor = 2;
inline constexpr std::int32_t kImageFontShape = 4;

// The dynamic text's mark-up: the common language with the "(" ruby form from version 300, a tag reader that skips
// no quotes, and its own tags: <W> a click wait numbered in order, <OBJECT src=Command(...)> an inline script
// object, <IMG> with font_size, font_color and font_shape; <PR> is always refused. One parser serves a node from one
// SetText to the next, so styles and tags opened in one block stay open for the next.
class CDynamicMarkupParser : public CMarkupParser {
 public:
  explicit CDynamicMarkupParser(CMarkupSettings settings);

  // One block: a Style element with the running style, then the block's elements; tags stay open.
  void ParseBlock(const std::string& source, std::vector<CTextElement>& out);
  // The same with every tag closed at the end.
  void ParseClosed(const std::string& source, std::vector<CTextElement>& out);

 protected:
  bool ExecuteOwnTag(const std::string& name, bool closing, const MarkupAttributes& attributes,
                     std::vector<CTextElement>& out) override;
  void ExecuteImageTag(const MarkupAttributes& attributes, std::vector<CTextElement>& out) override;

 private:
  std::int32_t clickWaits_ = 0;
};

// User text that the mark-up shows literally: "&" before every one-byte "&", ",", ".", "(", "<" and ">"; two-byte
// characters are copied whole, one cut at the end is left out.
std::string EscapeTextForMarkup(const std::string& text);

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "06-text/markup/TextElement.h"

// What a back-log entry keeps of a shown text.
struct CMarkupWriteOptions {
  bool lineBreaks = false;  // Break as "<BR>"
  bool spaces = true;       // keep " " and "　"
  bool brackets = true;     // frame the text by the log bracket
};

// Log brackets: "None" 1, "Space" 2, "Key" 3, "DKey" 4, "Paren" 5, "Square" 6, "Quote" 7, "DQuote" 8.
inline constexpr std::int32_t kLogBracketNone = 1;

// The shown text of an element list written back as mark-up: characters (ASCII punctuation behind "&"), breaks,
// images by their path relative to the base folder with "/" separators, ruby groups; styles, waits, sounds and
// spaces write nothing; an inline object writes its command. Ruby texts and image paths are quoted so that the
// mark-up parser reads them back whole.
std::string WriteMarkup(std::span<const CTextElement> elements, const CMarkupWriteOptions& options,
                        std::int32_t logBracket);

// A string literal in the quote character that the mark-up reader takes back unchanged: the quote and the
// backslash (one-byte, never a trail byte) get a backslash in front.
std::string QuoteMarkupString(const std::string& text, char quote);

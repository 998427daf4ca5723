#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class CScriptValue;

// The keyword readers of the Create commands' option arguments. Matching is exact and case-sensitive; a word
// outside a reader's table is a fatal "Sintax Error".

// One word of a keyword table and its code.
struct CCreateWord {
  std::string_view word;
  std::int32_t code;
};
// The code of the word in the table; any other word is a "Sintax Error" at the line.
std::int32_t LookupCreateWord(std::string_view word, std::initializer_list<CCreateWord> table, int line);
// The same with the fault reported under another source file.
std::int32_t LookupCreateWord(std::string_view word, std::initializer_list<CCreateWord> table, int fileId, int line);

// The three commands whose text arguments carry errors of their own lines.
enum class TextCommandLines { kTextAndBalloon, kDynamicText, kStaticText };

// "Sync" 1, "After" 2 (the dynamic text's lines for kDynamicText, the others' otherwise).
std::int32_t ParseRubyTiming(const std::string& word, TextCommandLines lines);
// "None" 1, "Space" 2, "Key" 3, "DKey" 4, "Paren" 5, "Square" 6, "Quote" 7, "DQuote" 8.
std::int32_t ParseLogBracket(const std::string& word);
// "Horizonal" true (horizontal writing), "Vertical" false.
bool ParseTextDirection(const std::string& word);

// Line alignments across the box (h, v) and glyph alignments within a line (h, v).
struct CTextAlignments {
  std::int32_t lineH = 1;
  std::int32_t lineV = 1;
  std::int32_t charH = 4;
  std::int32_t charV = 4;
};
// Level 600 and above: the four words of line_align_h, line_align_v, char_align_h, char_align_v.
CTextAlignments ParseTextAlignments(const std::string& lineH, const std::string& lineV, const std::string& charH,
                                    const std::string& charV, TextCommandLines lines);
// Below level 600: h_align and v_align, read by the writing direction.
CTextAlignments ParseTextAlignmentsByDirection(const std::string& hAlign, const std::string& vAlign, bool horizontal,
                                               TextCommandLines lines);

// w and h of the text commands: an int as it is, "Auto" 0. A number along the writing direction sets wrap.
struct CTextAreaSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool wrap = false;
};
CTextAreaSize ParseTextAreaSize(const CScriptValue& w, const CScriptValue& h, bool horizontal);

// "Default" 1, "Point" 2, "SharpWire" 3, "FineWire" 4, "Plane" 5, "Flat" 6, "Glow" 7.
std::int32_t ParseRenderMode(const std::string& word);
// A comma list of "Left" 1, "Top" 2, "Right" 4, "Bottom" 8, "All" 15, united; the empty string 0. A trailing
// comma adds nothing; an empty item between commas is refused.
std::int32_t ParseEdgeParts(const std::string& list);
// The same with the fault reported under another source file and line.
std::int32_t ParseEdgeParts(const std::string& list, int fileId, int line);
